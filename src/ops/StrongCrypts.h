#pragma once

#include "ops/CryptFormat.h"

namespace quorvane {

// The Strong format: a key derived from the password with Argon2id, the file's name, length,
// mode and time and its bytes sealed in authenticated chunks.
const CryptFormat& StrongCrypts();

}  // namespace quorvane
