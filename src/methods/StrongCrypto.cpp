/*
 * Keeps Strong keys in libsodium's guarded memory. It makes them from a password with Argon2id
 * under a header's parameters, and draws fresh parameters for a new crypt. Each path that
 * allocates or draws random bytes initialises libsodium first.
 */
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
  // The static runs sodium_init only once; if it failed, every later call throws again.
  static const int ready = sodium_init();
  if (ready < 0) throw std::runtime_error("libsodium could not be initialised");
}

std::atomic<FreshParametersHook*> g_freshParametersHook{nullptr};

}  // namespace

Key::Key() {
  EnsureSodium();
  m_bytes = static_cast<unsigned char*>(sodium_malloc(kKeyBytes));
  if (m_bytes == nullptr) throw std::bad_alloc();
}

Key::~Key() {
  // A moved-from key holds nullptr and frees nothing.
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
    // Out-of-range parameters throw here, before the key's guarded memory is allocated.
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
  // The hook is read atomically on each call and may adjust the parameters after the salt and
  // nonce prefix are drawn.
  if (FreshParametersHook* hook = g_freshParametersHook.load()) hook->Adjust(parameters);
  return parameters;
}

void SetFreshParametersHook(FreshParametersHook* hook) noexcept {
  g_freshParametersHook.store(hook);
}

}  // namespace quorvane::strong
