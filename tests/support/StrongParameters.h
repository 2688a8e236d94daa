#pragma once

#include <optional>
#include <utility>

#include "methods/StrongCrypto.h"

namespace quorvane::test {

// New Strong crypts' parameters for tests, through the Strong routines' hook (shared by the
// whole process).
//
// Limits for new crypts in place of MODERATE, so that each key derivation takes a moment;
// std::nullopt restores MODERATE.
void SetNewCryptLimits(std::optional<strong::Limits> limits);
// A fixed salt and nonce prefix for new crypts, so that a crypt can be made again byte for byte;
// std::nullopt restores random ones.
void SetFixedRandomness(std::optional<std::pair<strong::Salt, strong::NoncePrefix>> randomness);

}  // namespace quorvane::test
