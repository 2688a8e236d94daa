#pragma once

#include "ops/CryptFormat.h"

namespace quorvane {

// The classic format: a header with the name, the length and the password's signature, then
// the original's bytes through the method's keyless block transform.
const CryptFormat& ClassicCrypts();

}  // namespace quorvane
