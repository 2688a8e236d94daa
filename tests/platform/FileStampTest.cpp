#include "platform/FileStamp.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/CFile.h"
#include "support/TempDir.h"

namespace quorvane {
namespace {

// The recorded time comes back to the nanosecond; the mode loses set-id and sticky bits and
// anything the umask takes away, so a crypt cannot hand out wider permissions than a new file.
TEST(FileStamp, AppliesTimeAndModeUnderTheUmask) {
  test::TempDir dir;
  const mode_t oldMask = umask(027);
  const struct {
    std::uint32_t recorded;
    std::uint32_t expected;
  } cases[] = {{0644, 0640}, {0600, 0600}, {06777, 0750}, {0400, 0400}};
  for (const auto& c : cases) {
    CFile file;
    ASSERT_TRUE(file.Open(dir / "f", CFile::modeCreate | CFile::modeWrite));
    const FileStamp stamp{c.recorded, -12345, 999'999'999};
    ApplyFileStamp(file, stamp);
    const FileStamp back = ReadFileStamp(file);
    EXPECT_EQ(back.mode, c.expected) << std::oct << c.recorded;
    EXPECT_EQ(back.mtimeSeconds, -12345);
    EXPECT_EQ(back.mtimeNanoseconds, 999'999'999u);
    file.Close();
    chmod((dir / "f").c_str(), 0600);
  }
  umask(oldMask);
}

}  // namespace
}  // namespace quorvane
