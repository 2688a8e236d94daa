#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

#include "format/CryptHeader.h"
#include "format/PasswordSignature.h"
#include "support/CryptBytes.h"

namespace quorvane {
namespace {

using test::HeaderFromBytes;

using namespace std::string_literals;

TEST(MakePasswordSignature, WorkedVectors) {
  const struct {
    const char* what;
    std::string password;
    std::string signature;
  } cases[] = {
      {"three letters", "abc", "\x01\x16\x11"},
      {"one character: its halves swapped", "A", "\x14"},
      {"two characters: positions, value, packed pair", "ba", "\x10\x16\x10"},
      {"equal characters keep their order; a zero pair becomes 0xFF", "aa", "\x01\x16\xFF"},
      {"a large difference stands alone", "az", "\x01\x16\x19"},
      {"0x80 and above sort first (signed)", "a\x80", "\x10\x08\x10"},
      {"small difference of 128 or more on the left loses its high bits", "\x80\x05\x08"s,
       "\x01\x08\x53"},
      {"small difference of 128 or more on the right ORs in its high bits", "\x80\x88\x7F"s,
       "\x01\x08\xF7"},
      // 'a' at position 16 sorts first: (16 << 4) loses its bits, so the first position byte is
      // 0 and stored as 0xFF; position 15, the last of an odd count, is not used.
      {"positions of 16 and more", "bbbbbbbbbbbbbbbba",
       "\xFF\x12\x34\x56\x78\x9A\xBC\xDE"
       "\x16"
       "\x10\xFF\xFF\xFF\xFF\xFF\xFF\xFF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MakePasswordSignature(c.password), c.signature) << c.what;
  }
}

TEST(MakePasswordSignature, ThirtyTwoCharactersGive33To48BytesAndNoZero) {
  // All equal: every difference pairs up, the shortest tail (16 bytes).
  const std::string same(32, 'q');
  // Pairs of equal characters 16 apart: every difference stands alone, the longest tail.
  std::string spread;
  for (int k = 0; k < 16; ++k) spread += std::string(2, static_cast<char>(-128 + 16 * k));
  std::string reversed = spread;
  std::reverse(reversed.begin(), reversed.end());

  const struct {
    const std::string& password;
    std::size_t length;
  } cases[] = {{same, 33}, {spread, 48}, {reversed, 48}};
  for (const auto& c : cases) {
    const std::string signature = MakePasswordSignature(c.password);
    EXPECT_EQ(signature.size(), c.length);
    EXPECT_EQ(signature.find('\0'), std::string::npos);
  }
}

TEST(MakePasswordSignature, PermutationsShareValueAndTail) {
  const std::string a = MakePasswordSignature("password1");
  const std::string b = MakePasswordSignature("1drowssap");
  ASSERT_EQ(a.size(), b.size());
  const std::size_t positions = 9 / 2;
  EXPECT_EQ(a.substr(positions), b.substr(positions));
  EXPECT_NE(a.substr(0, positions), b.substr(0, positions));
}

TEST(MakePasswordSignature, EmptyPasswordHasNoSignature) {
  EXPECT_EQ(MakePasswordSignature(""), "");
}

// A header laid out byte by byte: fixed part, the name offset byte as given, stored bytes, name.
CryptHeader LaidOut(const std::string& stored, int nameOffset, const std::string& name = "/n") {
  char fixed[18];
  std::snprintf(fixed, sizeof fixed, "AX1\x02%08x%04zx", 1u, 17 + stored.size() + name.size());
  return HeaderFromBytes(std::string(fixed, 16) + static_cast<char>(nameOffset) + stored + name);
}

TEST(SignatureMatches, TheWholeStoredSignatureMustMatch) {
  const std::string abc = MakePasswordSignature("abc");  // 01 16 11
  const struct {
    const char* what;
    CryptHeader header;
    std::string typed;
    bool accepted;
  } cases[] = {
      {"its own password", LaidOut(abc, 20), "abc", true},
      {"another password", LaidOut(abc, 20), "abd", false},
      {"a shorter signature", LaidOut(abc, 20), "ab", false},
      // "\x10" signs as 01, the stored signature's first byte: a prefix is not enough.
      {"a one-byte prefix", LaidOut(abc, 20), "\x10", false},
      {"a longer signature that runs into the name", LaidOut(abc, 20, "\x11\x22"), "abcd", false},
      // The name offset says what the signature is: here the one byte 01.
      {"a name offset inside the bytes: the longer password", LaidOut(abc, 18), "abc", false},
      {"a name offset inside the bytes: the one it stores", LaidOut(abc, 18), "\x10", true},
      {"a name offset pointing past the header", LaidOut(abc, 120), "abc", false},
      {"a name offset before the signature", LaidOut(abc, 10), "abc", false},
      {"a negative name offset", LaidOut(abc, -3), "abc", false},
      {"an empty password", LaidOut(abc, 20), "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SignatureMatches(c.header, MakePasswordSignature(c.typed)), c.accepted) << c.what;
  }
  EXPECT_FALSE(SignatureMatches(CryptHeader{}, ""));
}

// Patching byte 17 to the signature of a one-character password must not open a crypt.
TEST(SignatureMatches, PatchedFirstByteOpensNothing) {
  std::string bytes =
      *BuildCryptHeader("/home/u/banana.txt", 5, MakePasswordSignature("banana"), "Quick");
  bytes[17] = MakePasswordSignature("a")[0];  // 0x16
  const CryptHeader patched = HeaderFromBytes(bytes);
  EXPECT_FALSE(SignatureMatches(patched, MakePasswordSignature("a")));
  EXPECT_FALSE(SignatureMatches(patched, MakePasswordSignature("banana")));
}

// Every one-byte password against headers made for longer passwords, and each header still
// opening with its own password.
TEST(SignatureMatches, NoOneBytePasswordOpensALongerPasswordsHeader) {
  std::mt19937 random(12);
  for (int round = 0; round < 40; ++round) {
    std::string password(2 + random() % 31, ' ');
    for (char& c : password) c = static_cast<char>(1 + random() % 255);
    const CryptHeader header = HeaderFromBytes(
        *BuildCryptHeader("/tmp/x.bin", 9, MakePasswordSignature(password), "Secure"));
    ASSERT_TRUE(SignatureMatches(header, MakePasswordSignature(password)));
    for (int byte = 1; byte < 256; ++byte) {
      EXPECT_FALSE(
          SignatureMatches(header, MakePasswordSignature(std::string(1, static_cast<char>(byte)))))
          << "round " << round << ", byte " << byte;
    }
  }
}

TEST(SignatureMatches, RefusesWhenTheHeaderEndsBeforeTheSignature) {
  const std::string signature = MakePasswordSignature("abc");
  const std::string full = *BuildCryptHeader("", 1, signature, "Quick");
  EXPECT_TRUE(SignatureMatches(HeaderFromBytes(full), signature));
  EXPECT_FALSE(SignatureMatches(HeaderFromBytes(full.substr(0, full.size() - 1)), signature));
}

}  // namespace
}  // namespace quorvane
