/*
 * Checks that a symbolic link given as an output name is never written through when a run stops
 * early, and that wipe-and-delete through a link removes the wiped file itself. The first test
 * runs four cases, encrypt or decrypt with each of two ways of stopping. Each case gets its own
 * TempDir with a dangling link as the output name, then stops the run either with a write fault or
 * by cancelling the meter. Afterwards it checks that nothing exists behind the link, that the link
 * is still a link, and that the inputs are unchanged. The second test encrypts through a link and
 * decrypts the result to prove the content survived.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "OpsFixture.h"
#include "platform/CFile.h"
#include "support/FileFaults.h"

namespace quorvane::test {
namespace {

// A symbolic link under the output's name is never written through: an unfinished run leaves
// the link as it was and nothing behind it.
TEST(LinkedOutputName, AnUnfinishedOutputLeavesTheLinkAndNothingBehindIt) {
  // decrypt picks the command and which dialogs are queued; diskFull picks how the run is stopped.
  struct Case {
    const char* name;
    bool decrypt;
    bool diskFull;  // else the meter is cancelled
  };
  const Case cases[] = {
      {"encrypt cancelled", false, false},
      {"encrypt disk full", false, true},
      {"decrypt cancelled", true, false},
      {"decrypt disk full", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string original = dir / "a.txt";
    // 5 * 16384 = 81920 bytes, so the write fault at 2 * 16384 + 100 = 32868 bytes falls partway
    // through the output.
    const std::string content = SampleBytes(5 * 16384);
    WriteFileBytes(original, content);
    const std::string crypt = dir / "a.crp";
    if (c.decrypt) {
      // The crypt is made before the link exists, and its bytes are kept so the case can show
      // decryption left it untouched.
      MakeCryptQuietly(original, crypt, "pw");
    }
    const std::string cryptBytes = c.decrypt ? ReadFileBytes(crypt) : "";
    const std::string behind = dir / "behind";
    const std::string link = dir / "link";
    // behind is never created, so any file found there afterwards can only have come through the
    // link.
    ASSERT_EQ(symlink(behind.c_str(), link.c_str()), 0);  // dangling

    AppState app;
    app.options.AllowNewDecryptionName = 1;
    {
      // Scoped so the desktop is gone before the files are checked.
      ScriptedDesktop desktop;
      if (c.decrypt) {
        desktop.AnswerDecryptNames(FileNames{crypt, link});
        desktop.AnswerDecryptPassword("pw");
      } else {
        desktop.AnswerEncryptNames(FileNames{original, link});
        desktop.AnswerEncryptPassword("pw");
      }
      // The link already occupies the output name; agreeing to replace it must still not write
      // through it.
      desktop.AnswerReplace(true);
      if (c.diskFull) {
        SetWriteFault(2 * 16384 + 100);
      } else {
        desktop.CancelMeterAtPercent(1);
      }
      const Outcome outcome = RunCommand(c.decrypt ? OnFileDecrypt : OnFileEncrypt, app, desktop);
      // Cleared at once so the fault cannot reach the next case's setup writes.
      SetWriteFault(std::nullopt);
      EXPECT_EQ(outcome, c.diskFull ? Outcome::Failed : Outcome::Cancelled);
    }
    EXPECT_FALSE(FileExists(behind)) << "an unfinished output was left behind the link";
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link is the user's, as it was";
    EXPECT_EQ(ReadFileBytes(original), content);
    if (c.decrypt) {
      EXPECT_EQ(ReadFileBytes(crypt), cryptBytes);
    }
  }
}

using LinkedOriginalName = OpsTest;

// Wipe and delete through a link: the file whose bytes were zeroed is the one deleted, so no
// zero-filled copy of the original stays behind.
TEST_F(LinkedOriginalName, WipeAndDeleteRemovesTheWipedFile) {
  const std::string behind = Path("behind.txt");
  const std::string link = Path("link.txt");
  const std::string content = SampleBytes(20000);
  WriteFileBytes(behind, content);
  ASSERT_EQ(symlink(behind.c_str(), link.c_str()), 0);
  // The link is given as the original, so the file whose bytes get zeroed is the one behind it.
  m_app.options.WipeandDeleteOriginalFile = 1;
  m_app.options.AlwaysShowStats = 0;
  m_desktop.AnswerEncryptNames(FileNames{link, Path("a.crp")});
  m_desktop.AnswerEncryptPassword("pw");

  EXPECT_EQ(RunCommand(OnFileEncrypt, m_app, m_desktop), Outcome::Completed);

  // If only the link were deleted, the zero-filled file would remain here.
  EXPECT_FALSE(FileExists(behind)) << "the wiped file was left in place";
  EXPECT_EQ(DecryptInto(Path("a.crp"), Path("restored"), "pw"), Outcome::Completed);
  EXPECT_EQ(ReadFileBytes(Path("restored")), content);
}

}  // namespace
}  // namespace quorvane::test
