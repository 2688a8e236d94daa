/*
 * Test helpers for the crypt format: they wrap bytes in memory as a CryptHeader, slice its
 * signature field, give a Strong crypt's full length, and lay out a whole crypt from its parts,
 * passing the content through the same transforms the methods use.
 */
#include "support/CryptBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "format/PasswordSignature.h"
#include "format/StrongFormat.h"
#include "methods/BlockTransforms.h"
#include "methods/MethodRoutines.h"

namespace quorvane::test {

CryptHeader HeaderFromBytes(std::string bytes) {
  std::array<unsigned char, kCryptFirstBytes> first{};
  // Input shorter than 16 bytes leaves the rest of first zero; longer input fills it, and the
  // whole string still goes to the header.
  std::copy_n(bytes.begin(), std::min(bytes.size(), first.size()), first.begin());
  return CryptHeader(first, std::move(bytes));
}

std::string SignatureSlice(const CryptHeader& header, std::size_t count) {
  return ClampedSlice(header.Bytes(), kCryptFixedPart, static_cast<std::int64_t>(count));
}

std::uint64_t StrongCryptLength(std::uint64_t fileLength) {
  return strong::kHeaderBytes + strong::kSealedInfoBytes + fileLength +
         strong::DataChunkCount(fileLength) * strong::kTagBytes;
}

std::string CryptFileBytes(const std::string& headerName, const std::string& signatureBytes,
                           const std::string& content, int method) {
  // Quick works byte by byte; the others transform each block with its own length.
  if (method > 1) {
    EXPECT_LT(content.size(), kCryptBlockSize) << "one block only";
  }
  const std::string signature = MakePasswordSignature(signatureBytes);
  char sizes[16];
  // Eight hex digits of content length, then four of where the body begins: 5 content bytes, a
  // 10-byte signature and the name "a.txt" give 00000005 and 0020 (17 + 10 + 5 = 32).
  std::snprintf(sizes, sizeof sizes, "%08zx%04zx", content.size(),
                17 + signature.size() + headerName.size());
  std::string body = content;
  auto* bytes = reinterpret_cast<unsigned char*>(body.data());
  switch (method) {
    case 0:
    case 1:
      SwapNibbles(bytes, body.size());
      break;
    case 2:
      SecureScramble(bytes, body.size());
      break;
    case 3:
      MaximumScramble(bytes, body.size());
      break;
    default:
      ADD_FAILURE() << "no transform for method " << method;
  }
  return std::string("AX1") + static_cast<char>(method) + sizes +
         static_cast<char>(17 + signature.size()) + signature + headerName + body;
}

}  // namespace quorvane::test
