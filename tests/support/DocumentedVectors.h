#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace quorvane::test {

// The bytes in lowercase hex.
std::string Hex(std::string_view bytes);
std::string Hex(const unsigned char* bytes, std::size_t count);
// The SHA-256 digest of the bytes, in lowercase hex.
std::string Sha256Hex(std::string_view bytes);

// The test vectors of docs/format.md: its indented "name: value" lines.
std::map<std::string, std::string> DocumentedVectors();

// While it lives, new Strong crypts take the vectors' parameters: salt 000102...0f, nonce
// prefix 101112...1f, 1 pass and 8 KiB. Random parameters and the usual limits come back after.
class VectorParameters {
 public:
  VectorParameters();
  ~VectorParameters();
  VectorParameters(const VectorParameters&) = delete;
  VectorParameters& operator=(const VectorParameters&) = delete;
};

}  // namespace quorvane::test
