/*
 * Decides whether a crypt's body matches its header. A Strong crypt is fully decrypted into a sink
 * that drops every byte, so only its authentication decides. For any other crypt, the body's
 * length is compared with the recorded original size.
 */
#include "ops/CryptBodyCheck.h"

#include <cstdint>
#include <memory>

#include "format/CryptHeader.h"
#include "methods/StrongRoutines.h"
#include "ops/Desktop.h"
#include "platform/CFile.h"

namespace quorvane {

BodyCheck CheckCryptBody(CFile& crypt, const CryptHeader& header,
                         const strong::OpenedCrypt* strongCrypt, Desktop& desktop) {
  if (strongCrypt != nullptr) {
    // Returning true keeps the decryption going, and the bytes are dropped.
    const strong::PlainSink discard = [](std::uint64_t, const unsigned char*, std::size_t, bool) {
      return true;
    };
    // The meter lets a long read show progress and be cancelled.
    const std::unique_ptr<ProgressMeter> meter = desktop.NewProgressMeter();
    switch (strong::DecryptStrong(*strongCrypt, crypt, discard, crypt.GetFilePath(), *meter)) {
      case strong::RunEnd::Done:
        return BodyCheck::Intact;
      case strong::RunEnd::Cancelled:
        return BodyCheck::Cancelled;
      case strong::RunEnd::Damaged:
        return BodyCheck::Damaged;
    }
  }
  // The header's soundness check has made sure the crypt holds the whole header.
  const std::uint64_t bodyLength =
      crypt.GetLength() - static_cast<std::uint64_t>(header.HeaderSize());
  // For example, a 1000-byte crypt with a 64-byte header has a 936-byte body, which is Intact only
  // if the header records 936.
  return bodyLength == header.OriginalSize() ? BodyCheck::Intact : BodyCheck::Damaged;
}

}  // namespace quorvane
