/*
 * Checks how OnFileOpen handles a pending or dropped file. Its first four bytes alone decide
 * between decryption and encryption, a file it cannot open gives one stop message, and
 * m_strPendingFile ends empty either way. Each dispatch case queues a cancel for the dialog it
 * expects first and compares the desktop's whole record, so taking the wrong branch shows up as a
 * different line. Two fixture tests go further. One makes a full round trip through OnFileOpen;
 * the other calls OnFileOpen from inside a running encryption's percent callback.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "OpsFixture.h"
#include "platform/CFile.h"

namespace quorvane::test {
namespace {

using Lines = std::vector<std::string>;

// The file's first bytes decide: a crypt goes to the decryption password (the names dialog is
// skipped for a dropped crypt), anything else to the encryption names with the source locked.
TEST(OpenDispatch, ClassifiesByTheFirstFourBytesOnly) {
  struct Case {
    const char* name;
    std::string content;
    bool decrypts;
    // Used for methods 1 to 4; only the Strong case overrides it.
    const char* passwordLine = "decrypt password";  // the password dialog's, for a crypt
  };
  // The same 16 bytes follow every magic, so only the first four bytes differ between cases.
  const std::string rest = "0000000400190000";
  // Only "AX1" followed by a method byte of 1 to 5 decrypts; for example "AX1\x06" goes to the
  // encryption names dialog.
  const std::vector<Case> cases = {
      {"AX1 method 1", std::string("AX1\x01") + rest, true},
      {"AX1 method 2", std::string("AX1\x02") + rest, true},
      {"AX1 method 3", std::string("AX1\x03") + rest, true},
      {"AX1 method 4", std::string("AX1\x04") + rest, true},
      {"AX1 method 0", std::string("AX1\0", 4) + rest, false},
      {"AX1 method 5 (Strong)", std::string("AX1\x05") + rest, true, "decrypt password (Strong)"},
      {"AX1 method 6", std::string("AX1\x06") + rest, false},
      {"AX1 method byte above 127", std::string("AX1\x81") + rest, false},
      {"another version digit", std::string("AX2\x01") + rest, false},
      {"lower-case magic", std::string("ax1\x01") + rest, false},
      {"empty file", "", false},
      {"three bytes", "AX1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // Every case uses the same crypt-like extension, so a plain file named .CRP must still be
    // encrypted.
    const std::string file = dir / "dropped.CRP";  // the extension plays no part
    WriteFileBytes(file, c.content);
    AppState app;
    app.m_strPendingFile = file;
    {
      ScriptedDesktop desktop;
      if (c.decrypts) {
        // A nullopt answer cancels the dialog, so each run ends Cancelled at the first dialog it
        // reaches.
        desktop.AnswerDecryptPassword(std::nullopt);
      } else {
        desktop.AnswerEncryptNames(std::nullopt);
      }
      EXPECT_EQ(RunCommand(OnFileOpen, app, desktop), Outcome::Cancelled);
      // For a crypt the record skips the names dialog; for anything else the dropped file appears
      // as the locked source.
      const Lines expected = c.decrypts
                                 ? Lines{"restore window", c.passwordLine,
                                         "message information: Decryption Operation Cancelled."}
                                 : Lines{"restore window", "encrypt names locked=" + file};
      EXPECT_EQ(desktop.Record(), expected);
    }
    // Cleared even on cancel, so a later command does not reuse the dropped name.
    EXPECT_TRUE(app.m_strPendingFile.empty());
    // Cancelling at the first dialog must leave the file byte for byte as written.
    EXPECT_EQ(ReadFileBytes(file), c.content);
  }
}

TEST(OpenDispatch, UnopenableFileGivesTheDropMessage) {
  TempDir dir;
  WriteFileBytes(dir / "held.txt", "in use");
  // Held open exclusively through the whole loop, so OnFileOpen cannot open it.
  CFile holder;  // a running operation holding the file open
  ASSERT_TRUE(holder.Open(dir / "held.txt", CFile::modeRead | CFile::shareExclusive));
  // A missing file, a held file and an empty name all give the same message and the same Failed
  // outcome.
  for (const std::string& name : {dir / "missing.txt", dir / "held.txt", std::string()}) {
    SCOPED_TRACE(name);
    AppState app;
    app.m_strPendingFile = name;
    {
      ScriptedDesktop desktop;
      EXPECT_EQ(RunCommand(OnFileOpen, app, desktop), Outcome::Failed);
      EXPECT_EQ(desktop.Record(),
                (Lines{"restore window",
                       "message stop: Unable to open dragged-and-dropped file for processing."}));
    }
    EXPECT_TRUE(app.m_strPendingFile.empty());
  }
}

using OpenDispatchRun = OpsTest;

TEST_F(OpenDispatchRun, DroppedPlainFileAndItsCryptMakeAFullRoundTrip) {
  const std::string original = Path("notes.txt");
  const std::string content = SampleBytes(20000);
  WriteFileBytes(original, content);
  // The source name is left empty because the dropped file supplies it.
  m_desktop.AnswerEncryptNames(FileNames{"", Path("notes.crp")});
  m_desktop.AnswerEncryptPassword("pw");
  EXPECT_EQ(OnFileOpen(m_app, m_desktop, original), Outcome::Completed);
  // Removed so that the content read at the end can only have come from the crypt.
  std::filesystem::remove(original);

  m_desktop.AnswerDecryptPassword("pw");
  EXPECT_EQ(OnFileOpen(m_app, m_desktop, Path("notes.crp")), Outcome::Completed);

  EXPECT_EQ(ReadFileBytes(original), content);
  // With the fixture's options the crypt is deleted once decryption completes.
  EXPECT_FALSE(FileExists(Path("notes.crp")));
  EXPECT_EQ(m_desktop.Record().back(), "message information: Decryption Process Completed.");
}

// A drop while a run copies runs nested inside it: the file the outer run holds open cannot be
// taken, and the outer run finishes unharmed.
TEST_F(OpenDispatchRun, NestedDropOfTheFileBeingEncryptedIsRefused) {
  const std::string original = Path("big.bin");
  const std::string content = SampleBytes(4 * 16384);
  WriteFileBytes(original, content);
  m_desktop.AnswerEncryptNames(FileNames{original, Path("big.crp")});
  m_desktop.AnswerEncryptPassword("pw");
  bool dropped = false;
  // Fires on every percent update, and the flag limits it to a single nested drop.
  m_desktop.OnPercent([&](int) {
    if (dropped) return;
    dropped = true;
    // The outer encryption still holds the original open, so the nested open fails.
    EXPECT_EQ(OnFileOpen(m_app, m_desktop, original), Outcome::Failed);
  });

  EXPECT_EQ(OnFileEncrypt(m_app, m_desktop, ""), Outcome::Completed);

  const Lines& record = m_desktop.Record();
  // The refusal is recorded somewhere mid-run, so it is searched for rather than compared by
  // position.
  EXPECT_NE(std::find(record.begin(), record.end(),
                      "message stop: Unable to open dragged-and-dropped file for processing."),
            record.end());
  EXPECT_EQ(record.back(), "message information: Encryption Process Completed.");
  // Decrypting the crypt proves the nested drop did not disturb what the outer run wrote.
  EXPECT_EQ(DecryptInto(Path("big.crp"), Path("check.bin"), "pw"), Outcome::Completed);
  EXPECT_EQ(ReadFileBytes(Path("check.bin")), content);
}

}  // namespace
}  // namespace quorvane::test
