#include "methods/ChunkCipher.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace quorvane::strong {
namespace {

using ByteVector = std::vector<unsigned char>;

// Random bytes and numbers from a fixed seed, so that a failure can be run again.
class Randomness {
 public:
  std::uint64_t Below(std::uint64_t bound) { return m_engine() % bound; }
  unsigned char Byte() { return static_cast<unsigned char>(m_engine()); }
  template <typename Container>
  void Fill(Container& bytes) {
    for (auto& b : bytes) b = Byte();
  }
  ByteVector Bytes(std::size_t count) {
    ByteVector bytes(count);
    Fill(bytes);
    return bytes;
  }
  // Flips one random bit of count bytes.
  void FlipBit(unsigned char* bytes, std::size_t count) {
    bytes[Below(count)] ^= static_cast<unsigned char>(1u << Below(8));
  }

 private:
  std::mt19937_64 m_engine{20240607};
};

std::string AsText(const ByteVector& bytes) {
  return {bytes.begin(), bytes.end()};
}

// libsodium's XChaCha20-Poly1305, the reference, under the 24-byte nonce prefix || counter.
struct Reference {
  const Key& key;
  const NoncePrefix& prefix;

  void Seal(std::uint64_t counter, const ByteVector& header, const ByteVector& plain,
            ByteVector& sealed, Tag& tag) const {
    const Nonce nonce = MakeNonce(prefix, counter);
    // One byte more than the chunk, so that an empty chunk passes no null buffer, which
    // libsodium declares it never takes.
    sealed.resize(plain.size() + 1);
    crypto_aead_xchacha20poly1305_ietf_encrypt_detached(
        sealed.data(), tag.data(), nullptr, plain.data(), plain.size(), header.data(),
        header.size(), nullptr, nonce.data(), key.data());
    sealed.resize(plain.size());
  }
  bool Opens(std::uint64_t counter, const ByteVector& header, const ByteVector& sealed,
             const Tag& tag) const {
    const Nonce nonce = MakeNonce(prefix, counter);
    ByteVector plain(sealed.size() + 1);
    ByteVector input = sealed;
    input.push_back(0);  // not empty either, as in Seal
    return crypto_aead_xchacha20poly1305_ietf_decrypt_detached(
               plain.data(), nullptr, input.data(), sealed.size(), tag.data(), header.data(),
               header.size(), nonce.data(), key.data()) == 0;
  }
};

// The chunk cipher against libsodium's XChaCha20-Poly1305 over random keys, nonce prefixes,
// counters (the last-chunk bit on and off, the key check's with no message), associated data and
// the chunk lengths where a block or buffer fault would show: the same ciphertext and tag, each
// side opening the other's, and a flipped bit in the ciphertext, the tag or the associated data
// refused by both. One cipher seals and opens all the chunks of a key, in place and apart, after
// refusals too, as a worker's does.
TEST(ChunkCipher, SealsAndOpensAsLibsodiumsXChaCha20Poly1305) {
  Randomness random;
  std::vector<std::size_t> lengths = {0, 1, 63, 64, 65, 16383, 65535, 65536, kInfoBytes};
  for (int i = 0; i < 4; ++i) lengths.push_back(2 + random.Below(kChunkBytes - 2));

  for (const std::size_t length : lengths) {
    for (int keyRound = 0; keyRound < 2; ++keyRound) {
      Key key;
      NoncePrefix prefix{};
      random.Fill(prefix);
      for (std::size_t b = 0; b < kKeyBytes; ++b) key.data()[b] = random.Byte();
      const Key subkey = ChunkSubkey(key, prefix);
      ChunkCipher cipher(subkey);
      const Reference reference{key, prefix};

      const std::uint64_t number = random.Below(kFinalFlag);
      for (const std::uint64_t counter :
           {ChunkCounter(number, false), ChunkCounter(number, true), ChunkCounter(0, false),
            ChunkCounter(random.Below(1u << 20), true), kKeyCheckCounter}) {
        const std::size_t headerLength =
            counter % 3 == 0 ? kHeaderBytes : static_cast<std::size_t>(random.Below(200));
        const ByteVector header = random.Bytes(headerLength);
        const ByteVector plain = random.Bytes(length);
        SCOPED_TRACE("length " + std::to_string(length) + ", counter " + std::to_string(counter) +
                     ", associated data " + std::to_string(headerLength));

        ByteVector expected;
        Tag expectedTag{};
        reference.Seal(counter, header, plain, expected, expectedTag);

        ByteVector sealed(length + 1);
        Tag tag{};
        cipher.Seal(counter, AsText(header), plain.data(), length, sealed.data(), tag.data());
        sealed.resize(length);
        ASSERT_EQ(sealed, expected);
        ASSERT_EQ(tag, expectedTag);

        ByteVector inPlace = plain;
        inPlace.push_back(0);
        Tag inPlaceTag{};
        cipher.Seal(counter, AsText(header), inPlace.data(), length, inPlace.data(),
                    inPlaceTag.data());
        inPlace.pop_back();
        EXPECT_EQ(inPlace, expected);
        EXPECT_EQ(inPlaceTag, expectedTag);

        ByteVector opened(length + 1);
        ASSERT_TRUE(cipher.Open(counter, AsText(header), expected.data(), length,
                                expectedTag.data(), opened.data()));
        opened.resize(length);
        EXPECT_EQ(opened, plain);
        EXPECT_TRUE(reference.Opens(counter, header, sealed, tag));

        // Each alteration refused by both sides; the cipher still opens the sound chunk after.
        struct Altered {
          const char* what;
          ByteVector header;
          ByteVector sealed;
          Tag tag;
        };
        std::vector<Altered> altered;
        altered.push_back({"tag", header, expected, expectedTag});
        random.FlipBit(altered.back().tag.data(), kTagBytes);
        if (length > 0) {
          altered.push_back({"ciphertext", header, expected, expectedTag});
          random.FlipBit(altered.back().sealed.data(), length);
        }
        if (headerLength > 0) {
          altered.push_back({"associated data", header, expected, expectedTag});
          random.FlipBit(altered.back().header.data(), headerLength);
        }
        for (Altered& a : altered) {
          SCOPED_TRACE(a.what);
          EXPECT_FALSE(reference.Opens(counter, a.header, a.sealed, a.tag));
          ByteVector into(length + 1);
          EXPECT_FALSE(cipher.Open(counter, AsText(a.header), a.sealed.data(), length, a.tag.data(),
                                   into.data()));
        }
        EXPECT_TRUE(cipher.Open(counter, AsText(header), expected.data(), length,
                                expectedTag.data(), opened.data()));
      }
    }
  }
}

}  // namespace
}  // namespace quorvane::strong
