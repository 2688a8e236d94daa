/*
 * Maps a typed UTF-8 password to crypt bytes: its Windows-1252 conversion when one exists, and
 * otherwise the bytes as typed.
 */
#include "format/PasswordBytes.h"

#include "format/Windows1252.h"

#include <utility>

namespace quorvane {

SecretBuffer EncryptionPasswordBytes(std::string_view typed) {
  if (auto windows = Utf8ToWindows1252(typed)) return std::move(*windows);
  return SecretBuffer::From(typed);
}

std::vector<SecretBuffer> DecryptionPasswordCandidates(std::string_view typed) {
  std::vector<SecretBuffer> candidates;
  if (auto windows = Utf8ToWindows1252(typed)) candidates.push_back(std::move(*windows));
  // Pure ASCII converts to itself and so yields one candidate; the typed bytes are added only when
  // they differ.
  if (candidates.empty() || candidates.front().view() != typed) {
    candidates.push_back(SecretBuffer::From(typed));
  }
  return candidates;
}

std::size_t PasswordCharacterCount(std::string_view typed) {
  if (!IsValidUtf8(typed)) return typed.size();
  std::size_t count = 0;
  for (char byte : typed) {
    // Counts every byte that is not a continuation byte (10xxxxxx).
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++count;
  }
  return count;
}

}  // namespace quorvane
