/*
 * Reads a finished crypt back and checks it against the open original, returning true only when
 * the original may be wiped. The header bytes must match first. The body is then decrypted in
 * chunks of whole blocks and compared with the original's bytes at the same place.
 */
#include "ops/CryptReadBack.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "format/CryptMethod.h"
#include "methods/MethodRoutines.h"
#include "platform/CFile.h"

namespace quorvane {

namespace {

// Blocks compared per read (a read stops short only at the end of the file); the body is
// decrypted block by block, as the decryption does.
constexpr std::size_t kBlocksPerRead = 64;

}  // namespace

bool CryptGivesBackOriginal(CFile& crypt, const std::string& header, CFile& original) {
  if (header.size() < 4) return false;
  const auto methodByte = static_cast<unsigned char>(header[3]);
  const BlockTransformFunction decrypt = DecryptTransformFor(methodByte);
  if (decrypt == nullptr) return methodByte == MethodTrashed;

  const std::uint64_t originalLength = original.GetLength();
  // The crypt must be exactly the header plus the original: a 16-byte header and a 1000-byte
  // original need 1016 bytes, so a cut-short or grown crypt fails before any decryption.
  if (crypt.GetLength() != header.size() + originalLength) return false;

  constexpr std::size_t kChunk = kCryptBlockSize * kBlocksPerRead;
  const auto body = std::make_unique_for_overwrite<unsigned char[]>(kChunk);
  const auto plain = std::make_unique_for_overwrite<unsigned char[]>(kChunk);
  crypt.SeekToBegin();
  if (crypt.Read(body.get(), header.size()) != header.size() ||
      std::memcmp(body.get(), header.data(), header.size()) != 0) {
    return false;
  }

  original.SeekToBegin();
  for (std::uint64_t remaining = originalLength; remaining > 0;) {
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, kChunk));
    if (crypt.Read(body.get(), count) != count) return false;
    if (original.Read(plain.get(), count) != count) return false;
    for (std::size_t offset = 0; offset < count; offset += kCryptBlockSize) {
      // The last piece of a chunk may be shorter than a block, so only count - offset bytes are
      // decrypted in place.
      decrypt(body.get() + offset, std::min(kCryptBlockSize, count - offset));
    }
    if (std::memcmp(body.get(), plain.get(), count) != 0) return false;
    remaining -= count;
  }
  return true;
}

}  // namespace quorvane
