#pragma once

#include "format/StrongFormat.h"

namespace quorvane::strong {

// What FreshParameters asks after it has made a new crypt's parameters (the MODERATE limits, a
// random salt and nonce prefix), so that tests can make the derivation cheap and the crypt
// reproducible. The programs install none, so all they carry is the test of a null pointer; the
// hook the tests install is in tests/support/StrongParameters.h.
class FreshParametersHook {
 public:
  virtual ~FreshParametersHook() = default;
  virtual void Adjust(Parameters& parameters) = 0;
};

// Installs the hook for the whole process; nullptr removes it.
void SetFreshParametersHook(FreshParametersHook* hook) noexcept;

}  // namespace quorvane::strong
