#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "format/StrongFormat.h"
#include "methods/StrongCrypto.h"

struct evp_cipher_ctx_st;  // OpenSSL's EVP_CIPHER_CTX

// The chunks of a Strong crypt are sealed with XChaCha20-Poly1305 (IETF), composed as that
// construction is defined: ChaCha20-Poly1305 with a 96-bit nonce under the subkey
// HChaCha20(key, first 16 bytes of the 24-byte nonce), the nonce being 4 zero bytes and then the
// last 8 bytes of the 24. In a crypt the first 16 bytes are always the nonce prefix, so the
// subkey is the same for every chunk and is computed once, by libsodium; the chunks go through
// OpenSSL's ChaCha20-Poly1305, which is several times as fast as libsodium's on 64 KiB. The
// bytes are those of libsodium's crypto_aead_xchacha20poly1305_ietf (ChunkCipherTest compares
// them).
namespace quorvane::strong {

// The subkey of a crypt's chunks, in guarded memory like the key.
Key ChunkSubkey(const Key& key, const NoncePrefix& prefix);

// Seals and opens chunks under one subkey through an OpenSSL context of its own, reused for
// every chunk: one per thread, never shared. A copy gets a context of its own. The subkey must
// outlive it. The context holds a copy of the subkey, which OpenSSL clears when it frees the
// context.
class ChunkCipher {
 public:
  explicit ChunkCipher(const Key& subkey);
  ~ChunkCipher();
  ChunkCipher(const ChunkCipher& other);
  ChunkCipher& operator=(const ChunkCipher&) = delete;
  ChunkCipher(ChunkCipher&& other) noexcept;
  ChunkCipher& operator=(ChunkCipher&&) = delete;

  // Seals count bytes of plain into sealed (the same place, or one apart) and writes the tag;
  // the counter is the last 8 bytes of the XChaCha20 nonce (MakeNonce), header the associated
  // data.
  void Seal(std::uint64_t counter, std::string_view header, const unsigned char* plain,
            std::size_t count, unsigned char* sealed, unsigned char* tag);
  // Opens count bytes of sealed into plain (the same place, or one apart); false when the tag
  // does not verify (plain then holds nothing of use).
  bool Open(std::uint64_t counter, std::string_view header, const unsigned char* sealed,
            std::size_t count, const unsigned char* tag, unsigned char* plain);

 private:
  struct FreeContext {
    void operator()(evp_cipher_ctx_st* context) const noexcept;
  };

  const Key& m_subkey;
  std::unique_ptr<evp_cipher_ctx_st, FreeContext> m_context;
};

// The key check: the tag of an empty message under the key-check counter, with the header
// before it as associated data.
Tag MakeKeyCheck(ChunkCipher& cipher, std::string_view headerPrefix);
bool KeyCheckMatches(ChunkCipher& cipher, std::string_view headerPrefix, const Tag& keyCheck);

}  // namespace quorvane::strong
