/*
 * Seals and opens a Strong crypt's chunks with XChaCha20-Poly1305, built from libsodium's
 * HChaCha20 for the subkey and OpenSSL's ChaCha20-Poly1305 for the chunks. ChunkSubkey is computed
 * once per crypt, and a ChunkCipher holding that subkey then seals or opens each chunk by counter.
 * The key check is one such seal of an empty message under a reserved counter.
 */
#include "methods/ChunkCipher.h"

#include <openssl/evp.h>
#include <sodium.h>

#include <algorithm>
#include <array>
#include <climits>
#include <new>
#include <stdexcept>
#include <utility>

namespace quorvane::strong {

namespace {

constexpr std::size_t kIetfNonceBytes = 12;
// With the 24-byte nonce and the 16-byte prefix, this leaves the 8 counter bytes that go into the
// IETF nonce.
constexpr std::size_t kCounterBytes = kNonceBytes - kNoncePrefixBytes;
static_assert(kNoncePrefixBytes == crypto_core_hchacha20_INPUTBYTES);
static_assert(kKeyBytes == crypto_core_hchacha20_KEYBYTES);
static_assert(kTagBytes == crypto_aead_chacha20poly1305_ietf_ABYTES);

// The IETF nonce under the subkey: 4 zero bytes, then the XChaCha20 nonce's last 8 bytes (the
// counter as MakeNonce lays it out; the prefix went into the subkey).
std::array<unsigned char, kIetfNonceBytes> IetfNonce(std::uint64_t counter) {
  // The prefix is left zero here because HChaCha20 has already consumed it; only the counter bytes
  // are kept.
  const Nonce nonce = MakeNonce(NoncePrefix{}, counter);
  std::array<unsigned char, kIetfNonceBytes> ietf{};
  // The 8 counter bytes land at positions 4 to 11 of the 12-byte nonce, and bytes 0 to 3 stay zero
  // from the value-initialisation.
  std::copy(nonce.end() - kCounterBytes, nonce.end(), ietf.end() - kCounterBytes);
  return ietf;
}

int Length(std::size_t count) {
  // OpenSSL takes lengths as int, so a longer count throws rather than being truncated.
  if (count > INT_MAX) throw std::length_error("chunk too long for the cipher");
  return static_cast<int>(count);
}

const unsigned char* Bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

[[noreturn]] void CipherFailed() {
  throw std::runtime_error("the chunk cipher failed");
}

}  // namespace

Key ChunkSubkey(const Key& key, const NoncePrefix& prefix) {
  Key subkey;
  // A null constant pointer selects HChaCha20's default constants.
  if (crypto_core_hchacha20(subkey.data(), prefix.data(), key.data(), nullptr) != 0) {
    CipherFailed();
  }
  return subkey;
}

void ChunkCipher::FreeContext::operator()(evp_cipher_ctx_st* context) const noexcept {
  EVP_CIPHER_CTX_free(context);  // clears the key state before it frees it
}

ChunkCipher::ChunkCipher(const Key& subkey) : m_subkey(subkey), m_context(EVP_CIPHER_CTX_new()) {
  // A later call then passes only the nonce and direction and keeps this cipher and key.
  if (!m_context) throw std::bad_alloc();
  // The cipher and the key once; each chunk then sets only its nonce and direction.
  if (EVP_CipherInit_ex(m_context.get(), EVP_chacha20_poly1305(), nullptr, subkey.data(), nullptr,
                        1) != 1) {
    CipherFailed();
  }
}

ChunkCipher::~ChunkCipher() = default;

// Builds a fresh context from the same subkey, so the two objects never share OpenSSL state.
ChunkCipher::ChunkCipher(const ChunkCipher& other) : ChunkCipher(other.m_subkey) {}

ChunkCipher::ChunkCipher(ChunkCipher&& other) noexcept
    : m_subkey(other.m_subkey), m_context(std::move(other.m_context)) {}

void ChunkCipher::Seal(std::uint64_t counter, std::string_view header, const unsigned char* plain,
                       std::size_t count, unsigned char* sealed, unsigned char* tag) {
  EVP_CIPHER_CTX* context = m_context.get();
  const auto nonce = IetfNonce(counter);
  int written = 0;
  // The steps run in a fixed order: nonce and direction (1 seals), the header as associated data
  // with no output, the plaintext, the finish, then the tag. An empty header or a zero count skips
  // its update, and any failing step throws.
  if (EVP_CipherInit_ex(context, nullptr, nullptr, nullptr, nonce.data(), 1) != 1 ||
      (!header.empty() &&
       EVP_CipherUpdate(context, nullptr, &written, Bytes(header), Length(header.size())) != 1) ||
      (count > 0 && EVP_CipherUpdate(context, sealed, &written, plain, Length(count)) != 1) ||
      EVP_CipherFinal_ex(context, sealed + count, &written) != 1 ||
      EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_AEAD_GET_TAG, static_cast<int>(kTagBytes), tag) != 1) {
    CipherFailed();
  }
}

bool ChunkCipher::Open(std::uint64_t counter, std::string_view header, const unsigned char* sealed,
                       std::size_t count, const unsigned char* tag, unsigned char* plain) {
  EVP_CIPHER_CTX* context = m_context.get();
  const auto nonce = IetfNonce(counter);
  // OpenSSL takes the expected tag through a non-const pointer but only reads it.
  Tag expected{};
  std::copy(tag, tag + kTagBytes, expected.begin());
  int written = 0;
  // Direction 0 opens. The expected tag must be set before the finish, which is the step that
  // checks it.
  if (EVP_CipherInit_ex(context, nullptr, nullptr, nullptr, nonce.data(), 0) != 1 ||
      EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_AEAD_SET_TAG, static_cast<int>(kTagBytes),
                          expected.data()) != 1 ||
      (!header.empty() &&
       EVP_CipherUpdate(context, nullptr, &written, Bytes(header), Length(header.size())) != 1) ||
      (count > 0 && EVP_CipherUpdate(context, plain, &written, sealed, Length(count)) != 1)) {
    CipherFailed();
  }
  // Setup errors throw, but a tag that does not match only makes the finish fail, and that comes
  // back as false.
  return EVP_CipherFinal_ex(context, plain + count, &written) == 1;
}

Tag MakeKeyCheck(ChunkCipher& cipher, std::string_view headerPrefix) {
  Tag tag{};
  // The one-byte buffer gives Seal real pointers for its input and output even though count is
  // zero.
  unsigned char empty[1] = {0};
  cipher.Seal(kKeyCheckCounter, headerPrefix, empty, 0, empty, tag.data());
  return tag;
}

bool KeyCheckMatches(ChunkCipher& cipher, std::string_view headerPrefix, const Tag& keyCheck) {
  unsigned char empty[1] = {0};
  return cipher.Open(kKeyCheckCounter, headerPrefix, empty, 0, keyCheck.data(), empty);
}

}  // namespace quorvane::strong
