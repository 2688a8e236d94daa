#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "format/StrongFormat.h"

// The cryptography of Strong crypts, all of it libsodium's: Argon2id turns the password into the
// key, XChaCha20-Poly1305 (IETF) seals the chunks.
namespace quorvane::strong {

struct Limits {
  std::uint32_t passes = 0;
  std::uint32_t memoryKiB = 0;
};
// libsodium's MODERATE limits: the least a new crypt gets.
inline constexpr Limits kModerateLimits{3, 256 * 1024};

// A 32-byte key in guarded memory (locked where allowed, wiped when freed).
class Key {
 public:
  Key();
  ~Key();
  Key(Key&& other) noexcept;
  Key& operator=(Key&& other) noexcept;
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;

  // A second key of the same bytes, made on purpose.
  Key Copy() const;

  unsigned char* data() noexcept { return m_bytes; }
  const unsigned char* data() const noexcept { return m_bytes; }

 private:
  unsigned char* m_bytes = nullptr;
};

// The key for a password under a header's parameters; nullopt when the derivation's memory
// cannot be had. The parameters must be within the format's bounds.
std::optional<Key> DeriveKey(std::string_view password, const Parameters& parameters);

// Fresh parameters for a new crypt: random salt and nonce prefix, the MODERATE limits (as a
// FreshParametersHook may adjust them).
Parameters FreshParameters();

// The key check: the tag of an empty message under the key-check nonce, with the header before
// it as associated data.
Tag MakeKeyCheck(const Key& key, std::string_view headerPrefix, const NoncePrefix& prefix);
bool KeyCheckMatches(const Key& key, std::string_view headerPrefix, const NoncePrefix& prefix,
                     const Tag& keyCheck);

// Seals count bytes of plain into sealed (the same place, or one apart) and writes the tag; the
// header is the associated data.
void SealChunk(const Key& key, const NoncePrefix& prefix, std::uint64_t counter,
               std::string_view header, const unsigned char* plain, std::size_t count,
               unsigned char* sealed, unsigned char* tag);
// Opens count bytes of sealed into plain (the same place, or one apart); false when the tag does
// not verify (plain then holds nothing of use).
bool OpenChunk(const Key& key, const NoncePrefix& prefix, std::uint64_t counter,
               std::string_view header, const unsigned char* sealed, std::size_t count,
               const unsigned char* tag, unsigned char* plain);

}  // namespace quorvane::strong
