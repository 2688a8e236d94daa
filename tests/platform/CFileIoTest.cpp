/*
 * Exercises CFile over a temporary folder: reading, writing, seeking and length, the exceptions
 * thrown on misuse, and the write fault from support/FileFaults, which fails writes once a set
 * number of bytes is reached. The fault is process-wide and counts bytes across files. Each
 * fixture therefore switches it off in TearDown, and the loops switch it off before reading files
 * back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/CFile.h"
#include "support/FileFaults.h"
#include "support/TempDir.h"

namespace quorvane::test {
namespace {

TEST(CFileIo, ReadWriteSeekAndLength) {
  TempDir dir;
  CFile file;
  ASSERT_TRUE(file.Open(dir / "a.bin", CFile::modeCreate | CFile::modeReadWrite));
  const std::string data(40000, '\x5a');
  file.Write(data.data(), data.size());
  EXPECT_EQ(file.GetPosition(), data.size());
  EXPECT_EQ(file.GetLength(), data.size());

  // Seeking from the end returns the new absolute position: 40000 - 10 = 39990. Exactly 10 bytes
  // remain, so a 64-byte read returns 10 and the next read returns 0.
  EXPECT_EQ(file.Seek(-10, CFile::end), data.size() - 10);
  char buffer[64];
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 10u);  // fewer at the end
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
  file.SeekToBegin();
  EXPECT_EQ(file.Seek(5, CFile::current), 5u);

  // The file is shrunk through its path, outside CFile. GetLength must report the current size of
  // 7, and a 40000-byte read returns only those 7 bytes.
  ASSERT_EQ(truncate(file.GetFilePath().c_str(), 7), 0);
  EXPECT_EQ(file.GetLength(), 7u);
  file.SeekToBegin();
  std::string back(40000, '\0');
  EXPECT_EQ(file.Read(back.data(), back.size()), 7u);
  EXPECT_EQ(back.substr(0, 7), data.substr(0, 7));
  file.Flush();
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  // After Close, reading through the path shows the truncated bytes are what is on disk.
  EXPECT_EQ(ReadFileBytes(dir / "a.bin"), data.substr(0, 7));
}

TEST(CFileIo, MisuseThrowsWithTheCause) {
  TempDir dir;
  WriteFileBytes(dir / "a.txt", "abc");
  CFile file;
  ASSERT_TRUE(file.Open(dir / "a.txt", CFile::modeRead));
  try {
    // A negative absolute offset fails as badSeek, and the exception carries the path the file was
    // opened with.
    file.Seek(-1, CFile::begin);
    ADD_FAILURE() << "a seek before the start succeeded";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.GetCause(), CFileException::badSeek);
    EXPECT_EQ(e.GetFileName(), dir / "a.txt");
  }
  try {
    // A write on a descriptor opened for reading fails with EBADF, which maps to invalidFile.
    file.Write("x", 1);  // opened for reading only
    ADD_FAILURE() << "a write to a read-only descriptor succeeded";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.GetCause(), CFileException::invalidFile);
  }
  file.Close();
  file.Close();  // closing twice does nothing
  // Abort after Close is also accepted. Read, write, flush and length then each throw instead of
  // using a closed descriptor.
  file.Abort();
  char c;
  EXPECT_THROW(file.Read(&c, 1), CFileException);
  EXPECT_THROW(file.Write("x", 1), CFileException);
  EXPECT_THROW(file.Flush(), CFileException);
  EXPECT_THROW(file.GetLength(), CFileException);
  EXPECT_EQ(ReadFileBytes(dir / "a.txt"), "abc");
}

class CFileWriteFault : public ::testing::Test {
 protected:
  // Leaving the fault on would make later tests fail at random.
  void TearDown() override { SetWriteFault(std::nullopt); }
};

TEST_F(CFileWriteFault, WritesUpToTheLimitThenFailsWithTheErrno) {
  const struct {
    std::uint64_t limit;
    int error;
    std::size_t firstWrite;
    CFileException::Cause cause;
  } cases[] = {
      {0, ENOSPC, 1, CFileException::diskFull},
      {5, EIO, 8, CFileException::hardIO},       // straddles the limit
      {8, ENOSPC, 8, CFileException::diskFull},  // the first write fits exactly
  };
  for (const auto& c : cases) {
    TempDir dir;
    CFile file;
    ASSERT_TRUE(file.Open(dir / "out", CFile::modeCreate | CFile::modeWrite));
    SetWriteFault(c.limit, c.error);
    // Decides which write throws. With limit 5 and an 8-byte first write, the first write throws.
    // With limit 8 the first write fits and the 3-byte second write throws.
    const bool firstFits = c.firstWrite <= c.limit;
    try {
      file.Write("abcdefgh", c.firstWrite);
      EXPECT_TRUE(firstFits) << "limit " << c.limit;
      file.Write("ijk", 3);
      ADD_FAILURE() << "a write past the limit succeeded, limit " << c.limit;
    } catch (const CFileException& e) {
      EXPECT_EQ(e.GetCause(), c.cause) << "limit " << c.limit;
      EXPECT_EQ(e.GetOsError(), c.error);
      EXPECT_EQ(e.GetFileName(), dir / "out");
    }
    file.Abort();
    SetWriteFault(std::nullopt);
    // Bytes written before the fault stay: substr gives "" for limit 0, "abcde" for 5 and
    // "abcdefgh" for 8.
    EXPECT_EQ(ReadFileBytes(dir / "out"), std::string("abcdefgh").substr(0, c.limit));
  }
}

TEST_F(CFileWriteFault, CountsBytesAcrossFilesAndSwitchesOff) {
  TempDir dir;
  CFile first;
  CFile second;
  ASSERT_TRUE(first.Open(dir / "1", CFile::modeCreate | CFile::modeWrite));
  ASSERT_TRUE(second.Open(dir / "2", CFile::modeCreate | CFile::modeWrite));
  // The limit counts both files together. first takes 3 bytes, so only "d" of second's write fits
  // (3 + 1 = 4), and every later write throws until the fault is off.
  SetWriteFault(4);
  first.Write("abc", 3);
  EXPECT_THROW(second.Write("de", 2), CFileException);
  EXPECT_THROW(first.Write("f", 1), CFileException);  // the fault stays on
  SetWriteFault(std::nullopt);
  first.Write("g", 1);
  first.Close();
  second.Close();
  EXPECT_EQ(ReadFileBytes(dir / "1"), "abcg");
  EXPECT_EQ(ReadFileBytes(dir / "2"), "d");
}

}  // namespace
}  // namespace quorvane::test
