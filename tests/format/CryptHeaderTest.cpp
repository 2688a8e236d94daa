/*
 * Checks how a crypt header is built and read back. BuildCryptHeader lays out the magic, a method
 * byte, the original size and the header size as hex text, a name offset byte, the password
 * signature and the name. HeaderFromBytes and ReadCryptHeader turn bytes back into a CryptHeader,
 * whose accessors stay inside the bytes they hold even when the fields are damaged. The helpers
 * these rest on are tested alone: method names, lenient hex parsing, clamped slicing and the probe
 * that tells a crypt file by its first four bytes.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "format/CryptHeader.h"
#include "format/CryptMethod.h"
#include "platform/CFile.h"
#include "support/CryptBytes.h"
#include "support/TempDir.h"

namespace quorvane {
namespace {

using test::HeaderFromBytes;
using test::SignatureSlice;

using test::TempDir;
using test::WriteFileBytes;

using namespace std::string_literals;

// Whole names in any case, as -m takes its word; Trashed by any name that holds "Trash".
TEST(MethodNumberFromName, MapsWholeNamesInAnyCase) {
  // Only an exact name in any case matches, except that any name containing "Trash" gives Trashed,
  // so "NoTrashHere" is Trashed while "Quick " and "max" match nothing.
  const struct {
    const char* name;
    CryptMethod expected;
  } cases[] = {
      {"Strong", MethodStrong},   {"strong", MethodStrong},
      {"STRONG", MethodStrong},   {"Quick", MethodQuick},
      {"quick", MethodQuick},     {"Secure", MethodSecure},
      {"maximum", MethodMaximum}, {"Trashed (See Help)", MethodTrashed},
      {"trashed", MethodTrashed}, {"NoTrashHere", MethodTrashed},
      {"Quick ", MethodNone},     {"Secure (default)", MethodNone},
      {"max", MethodNone},        {"", MethodNone},
  };
  for (const auto& c : cases) EXPECT_EQ(MethodNumberFromName(c.name), c.expected) << c.name;
}

TEST(BuildCryptHeader, LaysOutTheSecureExampleIn38Bytes) {
  // Worked layout: 17 fixed bytes (3 magic, 1 method, 8 hex size, 4 hex header size, 1 name
  // offset), then 3 signature bytes and the 18-byte name make 38, written as 0026; the name starts
  // at 17 + 3 = 20, stored as 0x14, and 1234 is written as 000004d2.
  const auto header = BuildCryptHeader("C:\\DATA\\REPORT.TXT", 1234, "\x01\x16\x11", "Secure");
  ASSERT_TRUE(header);
  EXPECT_EQ(*header,
            "AX1\x02"s
            "000004d2"
            "0026"
            "\x14"
            "\x01\x16\x11"
            "C:\\DATA\\REPORT.TXT");
  EXPECT_EQ(header->size(), 38u);
}

TEST(BuildCryptHeader, LaysOutAOneByteSignatureIn23Bytes) {
  // 17 fixed bytes, a 1-byte signature and a 5-byte name make 23 (0017), and the name starts at 18
  // (0x12).
  const auto header = BuildCryptHeader("A.TXT", 0, "\x14", "Quick");
  ASSERT_TRUE(header);
  EXPECT_EQ(*header,
            "AX1\x01"s
            "00000000"
            "0017"
            "\x12"
            "\x14"
            "A.TXT");
}

TEST(BuildCryptHeader, WritesSizesInLowercaseAndUnknownMethodsAsZero) {
  const auto header = BuildCryptHeader("x", 0xFFFFFFFFu, "\x14", "Blowfish");
  ASSERT_TRUE(header);
  // Bytes 3 to 15 cover the method byte (zero for an unknown name), the eight size digits and the
  // header size, 17 + 1 + 1 = 19, written as 0013.
  EXPECT_EQ(header->substr(3, 13),
            "\x00"s
            "ffffffff0013");
}

TEST(BuildCryptHeader, RefusesAHeaderPast65535Bytes) {
  const std::string signature = "\x01\x16\x11";
  // The name is sized so that 17 fixed bytes plus 3 signature bytes plus the name come to exactly
  // 65535, the largest value four hex digits can hold; one more byte cannot be written and is
  // refused.
  const std::string longest(0xFFFF - 17 - signature.size(), 'n');
  const auto fits = BuildCryptHeader(longest, 1, signature, "Quick");
  ASSERT_TRUE(fits);
  EXPECT_EQ(fits->size(), 0xFFFFu);
  // The header size field is the four characters at offset 12.
  EXPECT_EQ(fits->substr(12, 4), "ffff");
  EXPECT_FALSE(BuildCryptHeader(longest + "n", 1, signature, "Quick"));
}

TEST(BuildCryptHeader, RefusesASignatureWhoseNameOffsetWouldReadBackNegative) {
  // The name offset byte is 17 plus the signature length: 110 gives 127, but 111 gives 128, which
  // reads back as -128 (see ClampsNameAndSignatureToTheBytesRead), so it is refused.
  EXPECT_TRUE(BuildCryptHeader("a", 1, std::string(110, 's'), "Quick"));
  EXPECT_FALSE(BuildCryptHeader("a", 1, std::string(111, 's'), "Quick"));
}

// Both parsers skip leading whitespace, take one sign and an optional 0x, and stop at the first
// non-hex character; nothing parsed gives 0. The signed parser caps "ffffffff" at INT32_MAX, while
// the unsigned one wraps a negative value, so "-011" gives 0u - 17u.
TEST(HexFields, ParseLeniently) {
  const struct {
    std::string field;
    std::int32_t asSigned;
    std::uint32_t asUnsigned;
  } cases[] = {
      {"0026", 0x26, 0x26},
      {"00FF", 255, 255},
      {"00ff", 255, 255},
      {"  1f", 31, 31},
      {"\t\n+1f", 31, 31},
      {"-011", -17, 0u - 17u},
      {"0x1f", 31, 31},
      {"0X1F", 31, 31},
      {"-0x1", -1, 0xFFFFFFFFu},
      {"0xg1", 0, 0},  // "0" then a stop at "x"
      {"12z4", 0x12, 0x12},
      {"zz12", 0, 0},
      {"", 0, 0},
      {"    ", 0, 0},
      {"\0\0\0\0"s, 0, 0},
      {"+-12", 0, 0},
      {"ffffffff", INT32_MAX, 0xFFFFFFFFu},
      {"000004d2", 1234, 1234},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseHexSigned(c.field), c.asSigned) << '"' << c.field << '"';
    EXPECT_EQ(ParseHexUnsigned(c.field), c.asUnsigned) << '"' << c.field << '"';
  }
}

// A negative start moves to 0 without shortening the count, so (-3, 2) still gives "ab". A count
// past the end is trimmed, and a count of zero or less gives an empty slice.
TEST(ClampedSlice, StaysInsideTheBytes) {
  const struct {
    std::int64_t start;
    std::int64_t count;
    const char* expected;
  } cases[] = {
      {0, 6, "abcdef"}, {2, 2, "cd"}, {-3, 2, "ab"}, {4, 10, "ef"},       {6, 1, ""},
      {99, 1, ""},      {1, 0, ""},   {1, -5, ""},   {-99, 99, "abcdef"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClampedSlice("abcdef", c.start, c.count), c.expected)
        << "start " << c.start << " count " << c.count;
  }
}

TEST(CryptHeader, TakesFieldsFromABuiltHeader) {
  const auto bytes = BuildCryptHeader("/home/u/report.txt", 0x12345678, "\x01\x16\x11", "Maximum");
  ASSERT_TRUE(bytes);
  const CryptHeader header = HeaderFromBytes(*bytes);
  EXPECT_EQ(header.Method(), 3);
  EXPECT_EQ(header.OriginalSize(), 0x12345678u);
  EXPECT_EQ(header.HeaderSize(), static_cast<std::int32_t>(bytes->size()));
  // The name starts at 20, which is 17 fixed bytes plus the 3-byte signature.
  EXPECT_EQ(header.NameOffset(), 20);
  EXPECT_EQ(header.OriginalName(), "/home/u/report.txt");
  EXPECT_EQ(SignatureSlice(header, 3), "\x01\x16\x11");
  // FirstBytes keeps the opening bytes as read, so index 2 is the last character of the magic.
  EXPECT_EQ(header.FirstBytes()[2], '1');
}

TEST(CryptHeader, ClampsNameAndSignatureToTheBytesRead) {
  // These are 16 fixed bytes declaring a 21-byte header (0x15): the offset byte and four more
  // bytes follow.
  const std::string fixed =
      "AX1\x01"
      "00000001"
      "0015"s;
  // A name offset past the end gives an empty name; one of 128 or more reads as negative and
  // gives the whole header.
  EXPECT_EQ(HeaderFromBytes(fixed + "\x40"
                                    "abcd")
                .OriginalName(),
            "");
  EXPECT_EQ(HeaderFromBytes(fixed + "\x80"
                                    "abcd")
                .NameOffset(),
            -128);
  EXPECT_EQ(HeaderFromBytes(fixed + "\x80"
                                    "abcd")
                .OriginalName(),
            fixed +
                "\x80"
                "abcd");
  // Offset 0x12 = 18 is in range, and the signature starts at byte 17 after the offset byte;
  // asking for 10 bytes gets only the four that remain.
  EXPECT_EQ(SignatureSlice(HeaderFromBytes(fixed + "\x12"
                                                   "abcd"),
                           10),
            "abcd");
  // Cut short before the name offset: no name, no signature, fixed fields still readable.
  const CryptHeader shortHeader = HeaderFromBytes(
      "AX1\x02"
      "0000");
  // The fixed fields are still readable from only 8 bytes: the size reads as 0 from the "0000"
  // that is there.
  EXPECT_EQ(shortHeader.Method(), 2);
  EXPECT_EQ(shortHeader.OriginalSize(), 0u);
  EXPECT_EQ(shortHeader.OriginalName(), "");
  EXPECT_EQ(SignatureSlice(shortHeader, 3), "");
}

// Each crypt file on disk and what ReadCryptHeader makes of it.
TEST(ReadCryptHeader, ReadsWhatTheFileHoldsAndStopsAfterIt) {
  // A header built the normal way is the reference for the cases that are sound.
  const std::string sound = *BuildCryptHeader("/tmp/a.txt", 5, "\x14", "Secure");
  const struct {
    const char* what;
    std::string file;
    std::string expectedHeader;
    std::int32_t headerSize;
  } cases[] = {
      {"sound crypt with a body", sound + "BODY!", sound, static_cast<std::int32_t>(sound.size())},
      {"header alone", sound, sound, static_cast<std::int32_t>(sound.size())},
      {"size past the end of the file",
       "AX1\x01"
       "00000000"
       "0100"
       "\x12\x14"
       "name"s,
       "AX1\x01"
       "00000000"
       "0100"
       "\x12\x14"
       "name"s,
       0x100},
      {"uppercase size",
       "AX1\x01"
       "00000000"
       "001A"
       "\x12\x14"
       "ABCDEFGHbody"s,
       "AX1\x01"
       "00000000"
       "001A"
       "\x12\x14"
       "ABCDEFGH"s,
       0x1A},
      {"size zero",
       "AX1\x01"
       "00000000"
       "0000"
       "\x12\x14"
       "x"s,
       "", 0},
      {"negative size",
       "AX1\x01"
       "00000000"
       "-011"
       "\x12\x14"
       "x"s,
       "", -17},
      {"shorter than 16 bytes", "AX1\x02"s, "", 0},
      {"empty file", "", "", 0},
      {"size smaller than the fixed part",
       "AX1\x01"
       "00000000"
       "0005"
       "\x12\x14"s,
       "AX1\x01\x30"s, 5},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case overwrites the same file before it is opened again.
    WriteFileBytes(dir / "crypt.crp", c.file);
    CFile file;
    ASSERT_TRUE(file.Open(dir / "crypt.crp", CFile::modeRead));
    char skipped[3];
    // The expected header still starts with the magic, and the position below ends at the header's
    // length, so ReadCryptHeader reads from the file's start whatever the current position is.
    file.Read(skipped, 3);  // a reader may have looked at the magic first
    const CryptHeader header = ReadCryptHeader(file);
    // The header size field decides how much is kept. A size past the end keeps what the file has.
    // A size of zero or less, or a file under 16 bytes, keeps nothing. A size of 5 keeps just 5
    // bytes.
    EXPECT_EQ(header.Bytes(), c.expectedHeader);
    EXPECT_EQ(header.HeaderSize(), c.headerSize);
    // The file is left right after the header bytes kept, and back at 0 when none are, so a body
    // read follows at the right place.
    EXPECT_EQ(file.GetPosition(), c.expectedHeader.size());
    // FirstBytes comes from the file itself, whatever the header size says, with zeros where the
    // file is shorter.
    std::array<unsigned char, kCryptFirstBytes> first{};
    for (std::size_t i = 0; i < first.size() && i < c.file.size(); ++i) {
      first[i] = static_cast<unsigned char>(c.file[i]);
    }
    EXPECT_EQ(header.FirstBytes(), first);
  }
}

TEST(ReadCryptHeader, GivesBackTheFieldsThatWereBuilt) {
  TempDir dir;
  // A name with bytes above 0x7F must come back byte for byte.
  const std::string name = "/srv/files/\xE9t\xE9.doc";
  const std::string signature = "\x01\x16\x11";
  WriteFileBytes(dir / "x.crp", *BuildCryptHeader(name, 4096, signature, "Trashed (See Help)"));
  CFile file;
  ASSERT_TRUE(file.Open(dir / "x.crp", CFile::modeRead));
  const CryptHeader header = ReadCryptHeader(file);
  EXPECT_EQ(header.Method(), MethodTrashed);
  EXPECT_EQ(header.OriginalSize(), 4096u);
  EXPECT_EQ(header.OriginalName(), name);
  EXPECT_EQ(SignatureSlice(header, signature.size()), signature);
}

// The magic must match exactly in upper case and the method byte must lie from 1 to 5, so 0, 6 and
// 0x81 are refused.
TEST(IsCryptProbe, NeedsTheMagicAndAMethodOfOneToFive) {
  const struct {
    std::array<unsigned char, 4> bytes;
    bool expected;
  } cases[] = {
      {{'A', 'X', '1', 1}, true},  {{'A', 'X', '1', 4}, true},  {{'A', 'X', '1', 0}, false},
      {{'A', 'X', '1', 5}, true},  {{'A', 'X', '1', 6}, false}, {{'A', 'X', '1', 0x81}, false},
      {{'A', 'X', '2', 1}, false}, {{'a', 'x', '1', 1}, false}, {{'A', 'X', 0, 0}, false},
      {{0, 0, 0, 0}, false},
  };
  for (const auto& c : cases) {
    // The magic bytes are streamed as characters and the method byte as an int, so it shows as a
    // number.
    EXPECT_EQ(IsCryptProbe(c.bytes), c.expected)
        << c.bytes[0] << c.bytes[1] << c.bytes[2] << " " << int{c.bytes[3]};
  }
}

}  // namespace
}  // namespace quorvane
