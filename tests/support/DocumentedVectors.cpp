/*
 * Helpers for the documented test vectors: hex and SHA-256 text of bytes, the name and value pairs
 * read from format.md, and a scope object that pins the Strong salt, nonce prefix and limits so
 * that new crypts can match those vectors.
 */
#include "support/DocumentedVectors.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <fstream>
#include <utility>

#include "methods/StrongCrypto.h"
#include "support/StrongParameters.h"

namespace quorvane::test {

std::string Hex(const unsigned char* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    // High nibble first, so the byte 0xa5 gives "a5".
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

std::string Hex(std::string_view bytes) {
  return Hex(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::string Sha256Hex(std::string_view bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return Hex(digest, sizeof digest);
}

std::map<std::string, std::string> DocumentedVectors() {
  std::ifstream doc(QUORVANE_DOCS_DIR "/format.md");
  EXPECT_TRUE(doc) << QUORVANE_DOCS_DIR "/format.md";
  std::map<std::string, std::string> vectors;
  std::string line;
  // A missing file fails the test and leaves the map empty; a name given twice keeps its last
  // value.
  while (std::getline(doc, line)) {
    const auto colon = line.find(": ");
    if (line.rfind("    ", 0) == 0 && colon != std::string::npos) {
      // The four-space indent is dropped: "    key: 00ff" stores "00ff" under "key".
      vectors[line.substr(4, colon - 4)] = line.substr(colon + 2);
    }
  }
  return vectors;
}

VectorParameters::VectorParameters() {
  strong::Salt salt;
  strong::NoncePrefix prefix;
  for (std::size_t i = 0; i < strong::kSaltBytes; ++i) salt[i] = static_cast<unsigned char>(i);
  for (std::size_t i = 0; i < strong::kNoncePrefixBytes; ++i) {
    prefix[i] = static_cast<unsigned char>(0x10 + i);
  }
  SetFixedRandomness(std::make_pair(salt, prefix));
  SetNewCryptLimits(strong::Limits{1, 8});
}

VectorParameters::~VectorParameters() {
  SetFixedRandomness(std::nullopt);
  SetNewCryptLimits(std::nullopt);
}

}  // namespace quorvane::test
