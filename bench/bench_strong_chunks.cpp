// Sealing and opening one 64 KiB Strong chunk (in cache) on one core: the chunk cipher against
// libsodium's XChaCha20-Poly1305, which gives the same bytes.

#include <benchmark/benchmark.h>
#include <sodium.h>

#include <string>
#include <vector>

#include "methods/ChunkCipher.h"

namespace quorvane::strong {
namespace {

// Fills the key with libsodium's randombytes_buf, so each ChunkBench gets a new key.
Key RandomKey() {
  Key key;
  randombytes_buf(key.data(), kKeyBytes);
  return key;
}

// Members are initialised in declaration order: subkey needs key and prefix, and cipher needs
// subkey, so reordering the fields would use them before they are set. The prefix is all zero, the
// header is kHeaderBytes of 'h', and plain is random.
struct ChunkBench {
  ChunkBench() { randombytes_buf(plain.data(), plain.size()); }
  void Done(benchmark::State& state) const {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kChunkBytes));
  }

  Key key = RandomKey();
  NoncePrefix prefix{};
  Key subkey = ChunkSubkey(key, prefix);
  ChunkCipher cipher{subkey};
  std::string header = std::string(kHeaderBytes, 'h');
  std::vector<unsigned char> plain = std::vector<unsigned char>(kChunkBytes);
  std::vector<unsigned char> sealed = std::vector<unsigned char>(kChunkBytes);
  Tag tag{};
};

void SealChunkCipher(benchmark::State& state) {
  ChunkBench b;
  // The counter goes up on each seal, so no two iterations seal under the same counter.
  std::uint64_t counter = 1;
  for (auto _ : state) {
    b.cipher.Seal(counter++, b.header, b.plain.data(), kChunkBytes, b.sealed.data(), b.tag.data());
    benchmark::DoNotOptimize(b.tag.data());
  }
  b.Done(state);
}

void OpenChunkCipher(benchmark::State& state) {
  ChunkBench b;
  // Sealed once before the loop; every iteration opens that same chunk under counter 1, writing
  // the recovered bytes back over plain.
  b.cipher.Seal(1, b.header, b.plain.data(), kChunkBytes, b.sealed.data(), b.tag.data());
  for (auto _ : state) {
    if (!b.cipher.Open(1, b.header, b.sealed.data(), kChunkBytes, b.tag.data(), b.plain.data())) {
      state.SkipWithError("the chunk did not open");
      return;
    }
    benchmark::DoNotOptimize(b.plain.data());
  }
  b.Done(state);
}

void SealLibsodium(benchmark::State& state) {
  ChunkBench b;
  std::uint64_t counter = 1;
  for (auto _ : state) {
    // The nonce is built from the same prefix and counter as the chunk cipher's, but libsodium is
    // handed b.key, while cipher was built on the derived subkey.
    const Nonce nonce = MakeNonce(b.prefix, counter++);
    crypto_aead_xchacha20poly1305_ietf_encrypt_detached(
        b.sealed.data(), b.tag.data(), nullptr, b.plain.data(), kChunkBytes,
        reinterpret_cast<const unsigned char*>(b.header.data()), b.header.size(), nullptr,
        nonce.data(), b.key.data());
    benchmark::DoNotOptimize(b.tag.data());
  }
  b.Done(state);
}

BENCHMARK(SealChunkCipher);
BENCHMARK(OpenChunkCipher);
BENCHMARK(SealLibsodium);

}  // namespace
}  // namespace quorvane::strong
