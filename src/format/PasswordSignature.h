#pragma once

#include <string>
#include <string_view>

#include "format/CryptHeader.h"

namespace quorvane {

// The signature of a password's bytes: the sorted positions, the smallest character with its
// halves swapped, and the packed differences, with every 0 byte stored as 0xFF. Empty for an
// empty password.
std::string MakePasswordSignature(std::string_view password);

// True when the header's stored signature -- offset 17 up to the name offset -- has exactly the
// given signature's length and bytes. A crypt of the original layout always has its name offset
// at 17 plus its signature's length. Comparing only as many bytes as the given signature has
// would let a one-byte password open any crypt whose first stored byte it equals. An empty
// signature (an empty password) never matches.
bool SignatureMatches(const CryptHeader& header, std::string_view signature);

}  // namespace quorvane
