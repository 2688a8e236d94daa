#include "ops/CryptBodyCheck.h"

#include <cstdint>

#include "format/CryptHeader.h"
#include "platform/CFile.h"

namespace quorvane {

BodyCheck CheckCryptBody(CFile& crypt, const CryptHeader& header, const SecretBuffer&, Desktop&) {
  // The header's soundness check has made sure the crypt holds the whole header.
  const std::uint64_t bodyLength =
      crypt.GetLength() - static_cast<std::uint64_t>(header.HeaderSize());
  return bodyLength == header.OriginalSize() ? BodyCheck::Intact : BodyCheck::Damaged;
}

}  // namespace quorvane
