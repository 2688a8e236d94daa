#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "format/StrongFormat.h"

// The key of Strong crypts, libsodium's: Argon2id turns the password into it, in guarded memory;
// the chunk cipher is in methods/ChunkCipher.h.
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

}  // namespace quorvane::strong
