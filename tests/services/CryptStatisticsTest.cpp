/*
 * Tests ReadCryptStatistics, which opens a crypt and reads its header into a StatisticsReading.
 * The result is Ok, NotACrypt or CannotOpen, and the statistics carry the crypt's name and size
 * plus the header's method, version, original name and original size. CryptBytes builds a file
 * field by field, so a test can damage one field at a time, and StatsOf writes the bytes before
 * reading them. Several tests reopen the file read-write afterwards to show the reader let it go.
 * MethodLabel, OriginalNameLabel and VersionLabel are checked against the values read.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "format/StrongFormat.h"
#include "platform/CFile.h"
#include "services/CryptStatistics.h"
#include "support/TempDir.h"

namespace quorvane::test {
namespace {

using Result = StatisticsReading::Result;

// A crypt's bytes with every field given as it lands in the file.
std::string CryptBytes(const std::string& magic, char method, const std::string& sizeField,
                       const std::string& headerSizeField, char nameOffset,
                       const std::string& signature, const std::string& name,
                       const std::string& body = {}) {
  // The fields are joined with nothing between them. SoundCrypt uses a 3-byte magic, a method
  // byte, 8 hex characters of size, 4 of header size, a one-byte name offset, the signature, the
  // name and then the body.
  return magic + method + sizeField + headerSizeField + nameOffset + signature + name + body;
}

// A sound crypt: a 3-byte signature and the given name.
std::string SoundCrypt(char method, const std::string& name, const std::string& body,
                       char version = '1') {
  char headerSize[8];
  // The header size counts the fixed part and the name. The fixed fields take 3+1+8+4+1+3 = 20
  // bytes, which is also the name offset passed below, so "a.txt" gives 25, written "0019".
  std::snprintf(headerSize, sizeof headerSize, "%04zx", 20 + name.size());
  return CryptBytes(std::string("AX") + version, method, "000004d2", headerSize, 20, "s\x01g", name,
                    body);
}

StatisticsReading StatsOf(const TempDir& dir, const std::string& bytes) {
  WriteFileBytes(dir / "c.CRP", bytes);
  return ReadCryptStatistics(dir / "c.CRP");
}

TEST(CryptStatistics, TheSevenValuesAndTheFileClosedAfter) {
  TempDir dir;
  // A name in Windows-1252 keeps its bytes as stored.
  const std::string name = "/data/report \xe9.txt";
  // The name is 18 bytes, so the header is 20 + 18 = 38 bytes. The file is 38 + 100 body bytes =
  // 138, and "000004d2" reads as 1234.
  const StatisticsReading reading = StatsOf(dir, SoundCrypt(2, name, std::string(100, 'b')));
  ASSERT_EQ(reading.result, Result::Ok);
  const CryptStatistics& stats = reading.statistics;
  EXPECT_EQ(stats.cryptName, dir / "c.CRP");
  EXPECT_EQ(stats.cryptSize, 138u);
  EXPECT_EQ(stats.originalName, name);
  EXPECT_EQ(stats.originalSize, 1234u);
  EXPECT_EQ(stats.method, 2);
  EXPECT_EQ(stats.headerSize, 38);
  EXPECT_EQ(stats.version, 1);

  CFile again;
  // A CFile held open keeps others out, as the CannotOpen test shows, so this open succeeding
  // proves the reader closed its handle.
  EXPECT_TRUE(again.Open(dir / "c.CRP", CFile::modeReadWrite));
}

TEST(CryptStatistics, MethodLabelsAndVersionDigits) {
  const struct {
    char method;
    const char* label;
  } methods[] = {{1, "Quick (Method 1)"},   {2, "Secure (Method 2)"}, {3, "Maximum (Method 3)"},
                 {4, "Trashed (Method 4)"}, {0, "Corrupt Header"},    {6, "Corrupt Header"},
                 {'\xff', "Corrupt Header"}};
  for (const auto& m : methods) {
    TempDir dir;
    const StatisticsReading reading = StatsOf(dir, SoundCrypt(m.method, "a.txt", "xyz"));
    ASSERT_EQ(reading.result, Result::Ok) << int{m.method};
    // Methods outside the known ones still read as Ok. Only the label reports Corrupt Header.
    EXPECT_EQ(MethodLabel(reading.statistics.method), m.label);
    EXPECT_EQ(reading.statistics.originalName, "a.txt");  // all else read normally
  }
  // A Strong crypt keeps its name inside, where only the password reaches it.
  TempDir strongDir;
  // Method 5 needs a Strong header after the fixed part, so kHeaderBytes zero bytes are appended.
  // Without them the file is too short and reads as NotACrypt, as the last test shows.
  const StatisticsReading strong =
      StatsOf(strongDir, SoundCrypt(5, "a.txt", "xyz") + std::string(strong::kHeaderBytes, '\0'));
  ASSERT_EQ(strong.result, Result::Ok);
  EXPECT_EQ(MethodLabel(strong.statistics.method), "Strong (Method 5)");
  EXPECT_EQ(OriginalNameLabel(strong.statistics), "(kept inside the crypt)");
  for (char version : {'1', '2', '9'}) {
    TempDir dir;
    const StatisticsReading reading = StatsOf(dir, SoundCrypt(1, "a", "", version));
    ASSERT_EQ(reading.result, Result::Ok) << version;
    // The version digit goes straight into the label, so '9' gives "9.0".
    EXPECT_EQ(VersionLabel(reading.statistics.version),
              std::string(1, version) + ".0, 32-Bit (Win95/NT)");
  }
}

TEST(CryptStatistics, FilesThatAreNotCryptsAreRefusedAndClosed) {
  // Each row is refused: too short for magic and method; a version character of 0, 'a', ':' or
  // NUL; or a lower-case or swapped magic.
  for (const std::string& bytes :
       {std::string(), std::string("A"), std::string("AX"), std::string("AX0\x01rest", 8),
        std::string("AXa\x01rest"), std::string("AX:\x01"), std::string("ax1\x01rest"),
        std::string("AX\0"
                    "1",
                    4),
        std::string("XA1\x01")}) {
    TempDir dir;
    EXPECT_EQ(StatsOf(dir, bytes).result, Result::NotACrypt) << bytes;
    CFile again;
    // The file is released on refusal as well as on success.
    EXPECT_TRUE(again.Open(dir / "c.CRP", CFile::modeReadWrite));
  }
}

TEST(CryptStatistics, AFileThatCannotBeOpened) {
  TempDir dir;
  WriteFileBytes(dir / "held.CRP", SoundCrypt(1, "a", ""));
  CFile holder;
  ASSERT_TRUE(holder.Open(dir / "held.CRP", CFile::modeRead));
  ASSERT_EQ(mkdir((dir / "folder").c_str(), 0700), 0);
  // A file held by another CFile, a missing name and a folder each give CannotOpen, not NotACrypt.
  for (const std::string& name : {dir / "held.CRP", dir / "missing", dir / "folder"}) {
    EXPECT_EQ(ReadCryptStatistics(name).result, Result::CannotOpen) << name;
  }
}

// Damaged fields must parse to some value, not throw. Sizes are read as hex into 32 bits:
// "ffffffff" and "-0000001" both give 4294967295, upper case is accepted, and non-hex gives 0.
// "0017" is 23, the 18 fixed bytes plus "a.txt". A header size of 16, below the fixed part, leaves
// the name empty. A name-offset byte of 0x90 yields the whole file as the name.
TEST(CryptStatistics, DamagedSizeFieldsReadWithoutACrash) {
  const struct {
    const char* what;
    std::string bytes;
    const char* headerSize;
    const char* originalSize;
    std::string name;
  } cases[] = {
      // An empty original: the crypt is the header alone.
      {"empty original", CryptBytes("AX1", 1, "00000000", "0017", 18, "p", "a.txt"), "23", "0",
       "a.txt"},
      {"size at its largest", CryptBytes("AX1", 1, "ffffffff", "0017", 18, "p", "a.txt"), "23",
       "4294967295", "a.txt"},
      {"upper-case hex", CryptBytes("AX1", 1, "000000FF", "0017", 18, "p", "a.txt", "body"), "23",
       "255", "a.txt"},
      {"negative header size", CryptBytes("AX1", 1, "-0000001", "-010", 18, "p", "a.txt"), "-16",
       "4294967295", ""},
      {"header size past the end", CryptBytes("AX1", 1, "00000001", "ffff", 18, "p", "a.txt"),
       "65535", "1", "a.txt"},
      {"header size below the fixed part",
       CryptBytes("AX1", 1, "00000001", "0010", 18, "p", "a.txt"), "16", "1", ""},
      {"no digits", CryptBytes("AX1", 1, "zzzzzzzz", "zzzz", 18, "p", "a.txt"), "0", "0", ""},
      {"name offset past the header", CryptBytes("AX1", 1, "00000001", "0017", 100, "p", "a.txt"),
       "23", "1", ""},
      {"name offset read as negative",
       CryptBytes("AX1", 1, "00000001", "0017", '\x90', "p", "a.txt"), "23", "1",
       CryptBytes("AX1", 1, "00000001", "0017", '\x90', "p", "a.txt")},
      {"cut short in the sizes",
       std::string("AX1\x01"
                   "0000"),
       "0", "0", ""},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const StatisticsReading reading = StatsOf(dir, c.bytes);
    ASSERT_EQ(reading.result, Result::Ok) << c.what;
    const CryptStatistics& stats = reading.statistics;
    // Comparing through to_string prints signed and unsigned fields alike. cryptSize must always
    // equal the file's length.
    EXPECT_EQ(std::to_string(stats.headerSize), c.headerSize) << c.what;
    EXPECT_EQ(std::to_string(stats.originalSize), c.originalSize) << c.what;
    EXPECT_EQ(stats.originalName, c.name) << c.what;
    EXPECT_EQ(stats.cryptSize, c.bytes.size()) << c.what;
  }
}

// A Strong crypt's original size is the one its length gives, also past the header's 32 bits;
// a file too short for a Strong header is not a crypt, whatever its first bytes say.
TEST(CryptStatistics, AStrongCryptIsMeasuredByItsLength) {
  // Small Strong parameters are enough, because only the header prefix is built, with a 5 GiB
  // original size.
  strong::Parameters parameters;
  parameters.passes = 1;
  parameters.memoryKiB = 8;
  const std::uint64_t fiveGiB = std::uint64_t{5} << 30;
  const std::string header =
      strong::BuildHeaderPrefix(fiveGiB, parameters) + std::string(strong::kTagBytes, '\0');
  TempDir dir;
  WriteFileBytes(dir / "big.crp", header);
  // The expected length is the header, the sealed info, the data itself and one tag per data
  // chunk. truncate extends the file to that length without writing the bytes.
  const std::uint64_t cryptLength = strong::kHeaderBytes + strong::kSealedInfoBytes + fiveGiB +
                                    strong::DataChunkCount(fiveGiB) * strong::kTagBytes;
  ASSERT_EQ(truncate((dir / "big.crp").c_str(), static_cast<off_t>(cryptLength)), 0);  // sparse
  const StatisticsReading big = ReadCryptStatistics(dir / "big.crp");
  ASSERT_EQ(big.result, Result::Ok);
  // 5 << 30 = 5368709120 does not fit in 32 bits, so this value comes from the length, not from a
  // header field.
  EXPECT_EQ(big.statistics.originalSize, fiveGiB);
  EXPECT_EQ(big.statistics.cryptSize, cryptLength);

  // Magic plus method 5 alone, and a full Strong header minus one byte, are both too short.
  for (const std::string& cut :
       {std::string("AX1\x05"), header.substr(0, strong::kHeaderBytes - 1)}) {
    SCOPED_TRACE(cut.size());
    EXPECT_EQ(StatsOf(dir, cut).result, Result::NotACrypt);
  }
}

}  // namespace
}  // namespace quorvane::test
