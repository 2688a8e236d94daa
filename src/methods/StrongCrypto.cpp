#include "methods/StrongCrypto.h"

#include <sodium.h>

#include <atomic>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#include "methods/FreshParametersHook.h"

namespace quorvane::strong {

namespace {

void EnsureSodium() {
  static const int ready = sodium_init();
  if (ready < 0) throw std::runtime_error("libsodium could not be initialised");
}

std::atomic<FreshParametersHook*> g_freshParametersHook{nullptr};

const unsigned char* Bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

Key::Key() {
  EnsureSodium();
  m_bytes = static_cast<unsigned char*>(sodium_malloc(kKeyBytes));
  if (m_bytes == nullptr) throw std::bad_alloc();
}

Key::~Key() {
  if (m_bytes != nullptr) sodium_free(m_bytes);
}

Key::Key(Key&& other) noexcept : m_bytes(std::exchange(other.m_bytes, nullptr)) {}

Key& Key::operator=(Key&& other) noexcept {
  if (this != &other) {
    if (m_bytes != nullptr) sodium_free(m_bytes);
    m_bytes = std::exchange(other.m_bytes, nullptr);
  }
  return *this;
}

Key Key::Copy() const {
  Key copy;
  std::memcpy(copy.m_bytes, m_bytes, kKeyBytes);
  return copy;
}

std::optional<Key> DeriveKey(std::string_view password, const Parameters& parameters) {
  EnsureSodium();
  if (parameters.passes < kMinPasses || parameters.passes > kMaxPasses ||
      parameters.memoryKiB < kMinMemoryKiB || parameters.memoryKiB > kMaxMemoryKiB) {
    throw std::invalid_argument("key derivation parameters out of range");
  }
  Key key;
  const int result = crypto_pwhash(
      key.data(), kKeyBytes, password.data(), password.size(), parameters.salt.data(),
      parameters.passes, std::size_t{parameters.memoryKiB} * 1024u, crypto_pwhash_ALG_ARGON2ID13);
  if (result != 0) return std::nullopt;  // the memory could not be had
  return key;
}

Parameters FreshParameters() {
  EnsureSodium();
  Parameters parameters;
  parameters.passes = kModerateLimits.passes;
  parameters.memoryKiB = kModerateLimits.memoryKiB;
  randombytes_buf(parameters.salt.data(), parameters.salt.size());
  randombytes_buf(parameters.noncePrefix.data(), parameters.noncePrefix.size());
  if (FreshParametersHook* hook = g_freshParametersHook.load()) hook->Adjust(parameters);
  return parameters;
}

void SetFreshParametersHook(FreshParametersHook* hook) noexcept {
  g_freshParametersHook.store(hook);
}

void SealChunk(const Key& key, const NoncePrefix& prefix, std::uint64_t counter,
               std::string_view header, const unsigned char* plain, std::size_t count,
               unsigned char* sealed, unsigned char* tag) {
  const Nonce nonce = MakeNonce(prefix, counter);
  crypto_aead_xchacha20poly1305_ietf_encrypt_detached(sealed, tag, nullptr, plain, count,
                                                      Bytes(header), header.size(), nullptr,
                                                      nonce.data(), key.data());
}

bool OpenChunk(const Key& key, const NoncePrefix& prefix, std::uint64_t counter,
               std::string_view header, const unsigned char* sealed, std::size_t count,
               const unsigned char* tag, unsigned char* plain) {
  const Nonce nonce = MakeNonce(prefix, counter);
  return crypto_aead_xchacha20poly1305_ietf_decrypt_detached(plain, nullptr, sealed, count, tag,
                                                             Bytes(header), header.size(),
                                                             nonce.data(), key.data()) == 0;
}

Tag MakeKeyCheck(const Key& key, std::string_view headerPrefix, const NoncePrefix& prefix) {
  Tag tag{};
  unsigned char empty[1] = {0};
  SealChunk(key, prefix, kKeyCheckCounter, headerPrefix, empty, 0, empty, tag.data());
  return tag;
}

bool KeyCheckMatches(const Key& key, std::string_view headerPrefix, const NoncePrefix& prefix,
                     const Tag& keyCheck) {
  unsigned char empty[1] = {0};
  return OpenChunk(key, prefix, kKeyCheckCounter, headerPrefix, empty, 0, keyCheck.data(), empty);
}

}  // namespace quorvane::strong
