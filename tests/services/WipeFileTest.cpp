/*
 * Tests WipeFile, which overwrites a file in place with three passes of zeros while driving a
 * progress meter through ScriptedDesktop. It refuses a name whose file no longer matches the
 * FileIdentity taken earlier. The write fault from support/FileFaults caps the total bytes
 * written, which proves a wipe writes exactly three lengths and shows what happens when a write
 * fails. ScriptedDesktop records each meter step and message as a line, and the tests compare
 * those lines.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/CFile.h"
#include "platform/FileIdentity.h"
#include "services/WipeFile.h"
#include "support/FileFaults.h"
#include "support/ScriptedDesktop.h"
#include "support/TempDir.h"

namespace quorvane::test {
namespace {

// The meter steps for a full wipe. Every length in the first test, 0 included, must give these
// same lines.
const std::vector<std::string> kWipeRecord = {
    "wipe meter",        "wipe bar 33",  "wipe label Pass 2", "wipe bar 50",
    "wipe label Pass 3", "wipe bar 100", "wipe closed"};

std::string Pattern(std::size_t length) {
  std::string bytes(length, '\0');
  // A cycle of 23 letters has no zero byte, so any byte left unwiped shows.
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>('a' + i % 23);
  return bytes;
}

// The identity the wipe is to find: the file as it is now.
FileIdentity Now(const std::string& name) {
  // A missing file marks the test failed but still returns an empty identity, so the test keeps
  // running.
  const std::optional<FileIdentity> identity = IdentityOfName(name);
  EXPECT_TRUE(identity.has_value()) << name;
  return identity.value_or(FileIdentity{});
}

bool NotHeld(const std::string& name) {
  CFile file;
  // True when a fresh CFile can open the name, showing no handle from the wipe still holds it.
  return file.Open(name, CFile::modeRead);
}

class WipeFileTest : public ::testing::Test {
 protected:
  void TearDown() override { SetWriteFault(std::nullopt); }
};

TEST_F(WipeFileTest, ThreePassesOfZerosKeepTheLength) {
  // The lengths sit at and on either side of 16384, and include several MiB; 0 writes nothing yet
  // draws the whole meter.
  for (std::size_t length :
       {0u, 1u, 16383u, 16384u, 16385u, 3u * 16384u + 5u, 3u << 20, (2u << 20) + 4097u}) {
    TempDir dir;
    const std::string name = dir / "original.txt";
    WriteFileBytes(name, Pattern(length));
    const FileIdentity before = Now(name);
    // Exactly three lengths' worth of bytes may be written; one more would fail the wipe.
    SetWriteFault(3 * length);

    ScriptedDesktop desktop;
    EXPECT_EQ(WipeFile(name, before, desktop, desktop), WipeResult::Wiped);

    EXPECT_EQ(desktop.Record(), kWipeRecord) << "length " << length;
    // The same file, not a replacement, must be under the name after the wipe.
    EXPECT_TRUE(Now(name).SameFile(before)) << "the file itself is overwritten, not replaced";
    const std::string after = ReadFileBytes(name);
    EXPECT_EQ(after, std::string(length, '\0')) << "length " << length;
    EXPECT_TRUE(FileExists(name));  // deleting is the caller's job
    SetWriteFault(std::nullopt);
  }
}

TEST_F(WipeFileTest, AShortWipeIsCaughtByTheByteCount) {
  // The counterpart of the limit above: one byte fewer than three passes does not suffice.
  TempDir dir;
  WriteFileBytes(dir / "a", Pattern(16385));
  // 3 * 16385 - 1 = 49154 bytes leaves the third pass one byte short, so the wipe throws instead
  // of returning Wiped.
  SetWriteFault(3 * 16385 - 1);
  ScriptedDesktop desktop;
  EXPECT_THROW(WipeFile(dir / "a", Now(dir / "a"), desktop, desktop), CFileException);
}

TEST_F(WipeFileTest, AnUnopenableFileGivesTheMessageAndNoMeter) {
  TempDir dir;
  WriteFileBytes(dir / "readonly", "keep");
  ASSERT_EQ(chmod((dir / "readonly").c_str(), 0444), 0);
  WriteFileBytes(dir / "locked", "keep");
  CFile holder;
  ASSERT_TRUE(holder.Open(dir / "locked", CFile::modeRead));
  ASSERT_EQ(mkdir((dir / "folder").c_str(), 0700), 0);

  for (const std::string& name :
       {dir / "readonly", dir / "locked", dir / "missing", dir / "folder"}) {
    ScriptedDesktop desktop;
    // Each case gives NotOpened with a single Stop message and no meter lines.
    EXPECT_EQ(WipeFile(name, FileIdentity{}, desktop, desktop), WipeResult::NotOpened) << name;
    EXPECT_EQ(desktop.Record(), std::vector<std::string>{MessageLine(
                                    "Unable to open original file to wipe.", MessageIcon::Stop)})
        << name;
  }
  EXPECT_EQ(ReadFileBytes(dir / "readonly"), "keep");
  EXPECT_EQ(ReadFileBytes(dir / "locked"), "keep");
  EXPECT_FALSE(FileExists(dir / "missing"));  // never created
}

TEST_F(WipeFileTest, AWriteFailureClosesTheMeterAndTheFile) {
  TempDir dir;
  const std::string name = dir / "a";
  WriteFileBytes(name, Pattern(40000));
  // Each pass writes 40000 bytes, so the limit of 50000 falls 10000 bytes into the second pass.
  // The record stops after the Pass 2 label but still closes the meter.
  SetWriteFault(50000, EIO);  // in the second pass
  ScriptedDesktop desktop;
  try {
    WipeFile(name, Now(name), desktop, desktop);
    ADD_FAILURE() << "the write fault did not reach the caller";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.GetCause(), CFileException::hardIO);
    EXPECT_EQ(e.GetFileName(), name);
  }
  EXPECT_EQ(desktop.Record(), (std::vector<std::string>{"wipe meter", "wipe bar 33",
                                                        "wipe label Pass 2", "wipe closed"}));
  SetWriteFault(std::nullopt);
  CFile again;
  EXPECT_TRUE(again.Open(name, CFile::modeReadWrite));  // the lock went with the file
  // The length is unchanged at 40000.
  EXPECT_EQ(again.GetLength(), 40000u);
}

// The wipe writes only into the file it was asked to: the same file, unchanged, and with no
// other name a wipe would zero as well.
TEST_F(WipeFileTest, AnotherFileUnderTheNameIsNotWiped) {
  // Renaming another file over the name, or rewriting it to 301 bytes, gives NotTheFile. A second
  // hard link gives OtherLinks.
  const struct {
    const char* name;
    void (*change)(const std::string& fileName);
    WipeResult result;
  } cases[] = {
      {"replaced by rename",
       [](const std::string& fileName) {
         WriteFileBytes(fileName + ".new", Pattern(300));
         ASSERT_EQ(rename((fileName + ".new").c_str(), fileName.c_str()), 0);
       },
       WipeResult::NotTheFile},
      {"grown", [](const std::string& fileName) { WriteFileBytes(fileName, Pattern(301)); },
       WipeResult::NotTheFile},
      {"another hard link",
       [](const std::string& fileName) {
         ASSERT_EQ(link(fileName.c_str(), (fileName + ".backup").c_str()), 0);
       },
       WipeResult::OtherLinks},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string name = dir / "original";
    WriteFileBytes(name, Pattern(300));
    const FileIdentity encrypted = Now(name);
    c.change(name);
    // The contents after the change, which the wipe must leave untouched.
    const std::string held = ReadFileBytes(name);

    ScriptedDesktop desktop;
    EXPECT_EQ(WipeFile(name, encrypted, desktop, desktop), c.result);

    EXPECT_TRUE(desktop.Record().empty()) << "no meter, no message";
    EXPECT_EQ(ReadFileBytes(name), held);
    EXPECT_TRUE(NotHeld(name));
  }
}

}  // namespace
}  // namespace quorvane::test
