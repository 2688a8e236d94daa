/*
 * These tests make a write fail after a chosen number of bytes, through SetWriteFault, and check
 * how a run ends. The last record line must name the file being written, and later steps such as
 * the wipe and the statistics must not appear. The file that still holds the data must keep its
 * bytes and no longer be held open. A last test checks how RunCommand hands over the pending name
 * and turns a failed allocation into a message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "OpsFixture.h"
#include "platform/CFile.h"
#include "support/FileFaults.h"

namespace quorvane::test {
namespace {

using Lines = std::vector<std::string>;
using FileErrors = OpsTest;

// True when some line starts with prefix; rfind from position 0 matches only at the start of a
// line.
bool Shows(const Lines& record, const std::string& prefix) {
  return std::any_of(record.begin(), record.end(),
                     [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

TEST_F(FileErrors, DiskFullInTheCryptBodyEndsTheRunWithTheOriginalIntactAndNoWipe) {
  const std::string original = Path("a.txt");
  const std::string crypt = Path("a.crp");
  const std::string content = SampleBytes(5 * 16384);
  WriteFileBytes(original, content);
  m_app.options.WipeandDeleteOriginalFile = 1;
  m_app.m_strPendingFile = original;
  m_desktop.AnswerEncryptNames(FileNames{original, crypt});
  m_desktop.AnswerEncryptPassword("pw");
  // The fault lands 2 * 16384 + 100 bytes past the header, in the middle of the crypt's body.
  SetWriteFault(HeaderLength(original, "pw") + 2 * 16384 + 100);

  EXPECT_EQ(RunCommand(OnFileEncrypt, m_app, m_desktop), Outcome::Failed);

  // The error names the crypt, because the crypt is the file being written when the fault hits.
  EXPECT_EQ(m_desktop.Record().back(), "file error: Disk full while accessing " + crypt + ".");
  EXPECT_FALSE(Shows(m_desktop.Record(), "wipe"));
  EXPECT_FALSE(Shows(m_desktop.Record(), "statistics"));
  EXPECT_EQ(ReadFileBytes(original), content);
  EXPECT_TRUE(NotHeldOpen(original));
  // Besides keeping the original, the failed run must not leave a part-written crypt.
  EXPECT_FALSE(FileExists(crypt)) << "a cut crypt was left behind";
}

TEST_F(FileErrors, DiskFullInTheDecryptedFileKeepsTheCryptAndLeavesNoTarget) {
  const std::string original = Path("a.txt");
  const std::string crypt = Path("a.crp");
  WriteFileBytes(original, SampleBytes(5 * 16384));
  MakeCrypt(original, crypt, "pw");
  const std::string cryptBytes = ReadFileBytes(crypt);
  m_desktop.AnswerDecryptNames(FileNames{crypt, Path("out.txt")});
  m_desktop.AnswerDecryptPassword("pw");
  m_app.options.AllowNewDecryptionName = 1;
  // The fault lands 3 * 16384 bytes into the 5 * 16384-byte decrypted output, partway through it.
  SetWriteFault(3 * 16384);

  EXPECT_EQ(RunCommand(OnFileDecrypt, m_app, m_desktop), Outcome::Failed);

  EXPECT_EQ(m_desktop.Record().back(),
            "file error: Disk full while accessing " + Path("out.txt") + ".");
  EXPECT_EQ(ReadFileBytes(crypt), cryptBytes);
  EXPECT_TRUE(NotHeldOpen(crypt));
  EXPECT_FALSE(FileExists(Path("out.txt")));
}

// Once the crypt is complete it is the only copy that matters: an error in the wipe ends the
// run there, before the statistics, keeps the crypt and never deletes the original.
TEST_F(FileErrors, AWriteErrorInTheWipeKeepsTheCryptAndTheOriginal) {
  const std::string original = Path("a.txt");
  const std::string crypt = Path("a.crp");
  const std::string content = SampleBytes(40000);
  WriteFileBytes(original, content);
  m_app.options.WipeandDeleteOriginalFile = 1;
  m_desktop.AnswerEncryptNames(FileNames{original, crypt});
  m_desktop.AnswerEncryptPassword("pw");
  // The fault count lies past the header plus the content, so the crypt is written in full and the
  // fault hits a later write, here the wipe of the original.
  SetWriteFault(HeaderLength(original, "pw") + content.size() + 1000);

  EXPECT_EQ(RunCommand(OnFileEncrypt, m_app, m_desktop), Outcome::Failed);
  // The fault is cleared so that DecryptInto can write the restored file.
  SetWriteFault(std::nullopt);

  EXPECT_EQ(m_desktop.Record().back(), "file error: Disk full while accessing " + original + ".");
  EXPECT_TRUE(Shows(m_desktop.Record(), "wipe meter"));
  EXPECT_FALSE(Shows(m_desktop.Record(), "statistics"));
  EXPECT_TRUE(FileExists(original));
  EXPECT_EQ(DecryptInto(crypt, Path("restored"), "pw"), Outcome::Completed);
  EXPECT_EQ(ReadFileBytes(Path("restored")), content);
}

// The command gets the pending name as its argument, and the member is already empty while it
// runs (a command started meanwhile is not offered the file); a failed allocation is reported.
TEST(RunCommandGuard, HandsOverThePendingNameAndReportsAFailedAllocation) {
  AppState app;
  app.m_strPendingFile = "/somewhere/a.txt";
  ScriptedDesktop desktop;
  // The lambda throws only when the member is already empty and the argument holds the name, so a
  // Failed outcome shows both the handover and the catch.
  const Command exhausted = [](AppState& state, Desktop&, const std::string& pendingFile) {
    if (state.m_strPendingFile.empty() && pendingFile == "/somewhere/a.txt") {
      throw std::bad_alloc();
    }
    return Outcome::Completed;
  };

  EXPECT_EQ(RunCommand(exhausted, app, desktop), Outcome::Failed);

  // The failed allocation must be reported with exactly one message, and nothing else may be
  // recorded.
  EXPECT_EQ(desktop.Record(), Lines{"message stop: Not enough memory to complete the operation."});
  EXPECT_TRUE(app.m_strPendingFile.empty());
}

}  // namespace
}  // namespace quorvane::test
