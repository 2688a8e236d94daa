/*
 * Checks CFile's static helpers against a real folder. Remove reports each refusal as a
 * CFileException carrying a cause and the file name. GetStatus and SetStatus map read-only onto
 * the file's write bits and hidden onto a line in the folder's .hidden list. SyncDirectoryOf
 * throws when the folder is missing. Each test works in its own TempDir.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/CFile.h"
#include "support/TempDir.h"

namespace quorvane::test {
namespace {

// Turns a Remove into its cause: none when Remove returns, otherwise the thrown cause, after
// checking that the exception names the file.
CFileException::Cause RemoveCause(const std::string& name) {
  try {
    CFile::Remove(name);
  } catch (const CFileException& e) {
    EXPECT_EQ(e.GetFileName(), name);
    return e.GetCause();
  }
  return CFileException::none;
}

TEST(CFileRemove, RemovesOrRefusesWithTheCause) {
  TempDir dir;
  WriteFileBytes(dir / "plain", "1");
  WriteFileBytes(dir / "readonly", "2");
  ASSERT_EQ(chmod((dir / "readonly").c_str(), 0444), 0);
  WriteFileBytes(dir / "locked", "3");
  ASSERT_EQ(mkdir((dir / "folder").c_str(), 0700), 0);
  // The holder keeps "locked" open for reading until the end of the test, which makes Remove
  // report a sharing violation.
  CFile holder;
  ASSERT_TRUE(holder.Open(dir / "locked", CFile::modeRead));

  EXPECT_EQ(RemoveCause(dir / "plain"), CFileException::none);
  EXPECT_FALSE(FileExists(dir / "plain"));
  // Removing a name already gone reports fileNotFound.
  EXPECT_EQ(RemoveCause(dir / "plain"), CFileException::fileNotFound);
  // The file's own 0444 mode is enough for Remove to refuse with accessDenied, and the file stays.
  EXPECT_EQ(RemoveCause(dir / "readonly"), CFileException::accessDenied);
  EXPECT_EQ(RemoveCause(dir / "locked"), CFileException::sharingViolation);
  // A directory is refused with accessDenied, not removed.
  EXPECT_EQ(RemoveCause(dir / "folder"), CFileException::accessDenied);
  EXPECT_TRUE(FileExists(dir / "readonly"));
  EXPECT_TRUE(FileExists(dir / "locked"));
  EXPECT_TRUE(FileExists(dir / "folder"));
}

TEST(CFileStatus, ReadOnlyIsTheOwnerWriteBit) {
  TempDir dir;
  const std::string name = dir / "a.txt";
  WriteFileBytes(name, "hello");
  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus(name, status));
  EXPECT_EQ(status.m_attribute, CFileStatus::normal);
  EXPECT_EQ(status.m_size, 5u);

  status.m_attribute = CFileStatus::readOnly;
  CFile::SetStatus(name, status);
  struct stat st;
  ASSERT_EQ(stat(name.c_str(), &st), 0);
  // Setting readOnly clears all three write bits, not just the owner's.
  EXPECT_EQ(st.st_mode & 0222, 0u);
  ASSERT_TRUE(CFile::GetStatus(name, status));
  EXPECT_EQ(status.m_attribute, CFileStatus::readOnly);
  CFile file;
  EXPECT_FALSE(file.Open(name, CFile::modeWrite));

  status.m_attribute = CFileStatus::normal;
  CFile::SetStatus(name, status);
  ASSERT_TRUE(CFile::GetStatus(name, status));
  EXPECT_EQ(status.m_attribute, CFileStatus::normal);
  EXPECT_TRUE(file.Open(name, CFile::modeWrite));

  // For a directory, the directory flag is one bit among others, so it is tested with a mask.
  ASSERT_TRUE(CFile::GetStatus(dir.Path(), status));
  EXPECT_TRUE(status.m_attribute & CFileStatus::directory);
  EXPECT_FALSE(CFile::GetStatus(dir / "missing", status));
  // A missing file makes GetStatus return false but SetStatus throw.
  EXPECT_THROW(CFile::SetStatus(dir / "missing", CFileStatus{}), CFileException);
}

TEST(CFileStatus, HiddenIsALineInTheFolderList) {
  TempDir dir;
  const std::string name = dir / "a b.CRP";
  WriteFileBytes(name, "crypt");
  WriteFileBytes(dir / "other", "x");
  // With no final newline, adding a hidden entry must first end the last line.
  WriteFileBytes(dir / ".hidden", "first\nsecond");  // no final newline

  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus(name, status));
  status.m_attribute |= CFileStatus::hidden;
  CFile::SetStatus(name, status);
  // Setting hidden on a file already listed adds no second line.
  CFile::SetStatus(name, status);  // twice lists it once
  EXPECT_EQ(ReadFileBytes(dir / ".hidden"), "first\nsecond\na b.CRP\n");
  EXPECT_EQ(ReadFileBytes(name), "crypt");  // the file itself is left as it was
  ASSERT_TRUE(CFile::GetStatus(name, status));
  EXPECT_EQ(status.m_attribute, CFileStatus::hidden);
  ASSERT_TRUE(CFile::GetStatus(dir / "other", status));
  EXPECT_EQ(status.m_attribute, CFileStatus::normal);

  status.m_attribute = CFileStatus::normal;
  CFile::SetStatus(name, status);
  // Clearing hidden removes only this file's line; the other lines and the newline added earlier
  // stay.
  EXPECT_EQ(ReadFileBytes(dir / ".hidden"), "first\nsecond\n");
}

TEST(CFileStatus, RemovingAHiddenFileDropsItsLine) {
  TempDir dir;
  WriteFileBytes(dir / "a", "1");
  CFileStatus status;
  status.m_attribute = CFileStatus::hidden;
  CFile::SetStatus(dir / "a", status);
  CFile::Remove(dir / "a");
  // Removing the only listed file also removes the now-empty list.
  EXPECT_FALSE(FileExists(dir / ".hidden"));  // its last line went

  // A new file of that name is an ordinary file, so creating over it later succeeds.
  WriteFileBytes(dir / "a", "2");
  CFile file;
  EXPECT_TRUE(file.Open(dir / "a", CFile::modeCreate | CFile::modeWrite));
}

TEST(CFileStatus, SyncDirectoryOfAFile) {
  TempDir dir;
  WriteFileBytes(dir / "a", "1");
  EXPECT_NO_THROW(CFile::SyncDirectoryOf(dir / "a"));
  // A path whose folder does not exist throws.
  EXPECT_THROW(CFile::SyncDirectoryOf(dir / "missing/a"), CFileException);
}

}  // namespace
}  // namespace quorvane::test
