// The end of a run: nothing removed or replaced that the run did not read, nothing sealed that
// changed while it was read, and a finished crypt kept whatever follows it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "OpsFixture.h"
#include "platform/HiddenList.h"
#include "support/FileFaults.h"

namespace quorvane::test {
namespace {

// Both crypt formats, with small key-derivation limits for the Strong one.
class RunEnd : public StrongOpsTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    StrongOpsTest::SetUp();
    m_app.options.AlwaysShowStats = 0;
  }
  void TearDown() override {
    SetReadFault(std::nullopt);
    StrongOpsTest::TearDown();
  }

  const char* Method() const { return GetParam(); }

  // Runs meanwhile once, at the first move of a progress meter: while the body is copied.
  void Meanwhile(std::function<void()> meanwhile) {
    m_desktop.OnPercent([meanwhile = std::move(meanwhile), ran = false](int) mutable {
      if (ran) return;
      ran = true;
      meanwhile();
    });
  }

  // Puts another file under name, as a sync client or mv does: by rename.
  static void RenameOnto(const std::string& name, const std::string& bytes) {
    WriteFileBytes(name + ".newer", bytes);
    ASSERT_EQ(rename((name + ".newer").c_str(), name.c_str()), 0);
  }

  std::string LastLine() const { return m_desktop.Record().back(); }
};

INSTANTIATE_TEST_SUITE_P(Formats, RunEnd, ::testing::Values("Secure", "Strong"));

// A file renamed onto the crypt's name while the crypt is decrypted is not the crypt: it stays,
// and so does the restored file; the run does not complete.
TEST_P(RunEnd, DecryptionRemovesOnlyTheCryptItRead) {
  const std::string original = Path("d.txt");
  const std::string crypt = Path("d.crp");
  const std::string content = SampleBytes(3 * 65536 + 11);
  WriteFileBytes(original, content);
  MakeCrypt(original, crypt, "pw", Method());
  std::filesystem::remove(original);

  m_app.m_strPendingFile = crypt;
  m_desktop.AnswerDecryptPassword("pw");
  Meanwhile([&] { RenameOnto(crypt, "a newer file"); });
  EXPECT_EQ(RunCommand(OnFileDecrypt, m_app, m_desktop), Outcome::Failed);

  EXPECT_EQ(LastLine(), "message exclamation: " + crypt +
                            " is no longer the crypt that was decrypted: it was changed or "
                            "replaced meanwhile, so it was not deleted.");
  EXPECT_EQ(ReadFileBytes(crypt), "a newer file");
  EXPECT_TRUE(ReadFileBytes(original) == content) << "the restored file stays";
  EXPECT_TRUE(TemporariesIn(m_dir.Path()).empty());
}

// Removing a file takes its folder's leave, not the file's: the crypt of a read-only original
// is read-only too, and still goes once decrypted.
TEST_P(RunEnd, AReadOnlyCryptMakesTheRoundTrip) {
  const std::string original = Path("doc.txt");
  const std::string crypt = Path("doc.crp");
  WriteFileBytes(original, "read only words");
  ASSERT_EQ(chmod(original.c_str(), 0444), 0);
  MakeCrypt(original, crypt, "pw", Method());
  std::filesystem::remove(original);
  struct stat st {};
  ASSERT_EQ(stat(crypt.c_str(), &st), 0);
  ASSERT_EQ(st.st_mode & 0777, 0444u) << "the crypt takes the original's bits";

  m_desktop.AnswerDecryptPassword("pw");
  EXPECT_EQ(OnFileDecrypt(m_app, m_desktop, crypt), Outcome::Completed);
  EXPECT_EQ(LastLine(), "message information: Decryption Process Completed.");
  EXPECT_FALSE(FileExists(crypt));
  EXPECT_EQ(ReadFileBytes(original), "read only words");
}

// A source cut or grown while it is read makes no crypt, with and without the wipe: its crypt
// would hold zeros for the bytes cut, or leave out those added, and still be called complete.
TEST_P(RunEnd, ASourceThatChangesWhileItIsReadMakesNoCrypt) {
  const std::string original = Path("s.bin");
  const std::string crypt = Path("s.crp");
  const std::string content = SampleBytes(5 * 65536 + 3);
  const struct {
    const char* name;
    std::function<void()> change;
  } changes[] = {
      {"cut", [&] { ASSERT_EQ(truncate(original.c_str(), 1000), 0); }},
      {"grown",
       [&] {
         const int fd = open(original.c_str(), O_WRONLY | O_APPEND);
         ASSERT_GE(fd, 0);
         ASSERT_EQ(write(fd, "more", 4), 4);
         close(fd);
       }},
  };
  for (const int wipe : {0, 1}) {
    for (const auto& change : changes) {
      SCOPED_TRACE(std::string(change.name) + (wipe ? " with the wipe" : ""));
      WriteFileBytes(original, content);
      m_desktop.ClearRecord();
      m_app.options.EncryptionMethod = Method();
      m_app.options.WipeandDeleteOriginalFile = wipe;
      m_desktop.AnswerEncryptNames(FileNames{original, crypt});
      m_desktop.AnswerEncryptPassword("pw");
      Meanwhile(change.change);

      EXPECT_EQ(RunCommand(OnFileEncrypt, m_app, m_desktop), Outcome::Failed);
      EXPECT_EQ(LastLine(), "message stop: " + original +
                                " changed while it was being read; nothing was written.");
      EXPECT_FALSE(FileExists(crypt));
      EXPECT_TRUE(TemporariesIn(m_dir.Path()).empty());
      EXPECT_TRUE(FileExists(original)) << "never wiped";
    }
  }
}

// A read error in the read-back before the wipe keeps the finished crypt and the original; the
// user is told of the error, and the crypt still gets the statistics and the hidden mark.
TEST_P(RunEnd, AReadErrorInTheReadBackKeepsTheCryptAndTheOriginal) {
  const std::string original = Path("r.txt");
  const std::string crypt = Path("r.crp");
  const std::string content = SampleBytes(70000);
  WriteFileBytes(original, content);
  m_app.options.EncryptionMethod = Method();
  m_app.options.WipeandDeleteOriginalFile = 1;
  m_app.options.AlwaysShowStats = 1;
  m_app.options.MarkCryptAsHiddenFile = 1;
  m_desktop.AnswerEncryptNames(FileNames{original, crypt});
  m_desktop.AnswerEncryptPassword("pw");
  // The crypt is only written until the read-back, which reads it under its final name.
  SetReadFault("/r.crp");

  EXPECT_EQ(RunCommand(OnFileEncrypt, m_app, m_desktop), Outcome::Refused);
  SetReadFault(std::nullopt);

  const std::vector<std::string>& record = m_desktop.Record();
  const auto shown = [&record](const std::string& start) {
    for (const std::string& line : record) {
      if (line.rfind(start, 0) == 0) return true;
    }
    return false;
  };
  EXPECT_TRUE(shown("file error: A hardware I/O error was reported while accessing " + crypt));
  EXPECT_TRUE(shown("message exclamation: Reading back " + crypt));
  EXPECT_TRUE(shown("statistics: " + crypt));
  EXPECT_FALSE(shown("message information: Encryption Process Completed."));
  EXPECT_TRUE(IsListedHidden(crypt));
  EXPECT_TRUE(ReadFileBytes(original) == content);
  std::filesystem::remove(original);
  EXPECT_EQ(DecryptInto(crypt, original, "pw"), Outcome::Completed);
  EXPECT_TRUE(ReadFileBytes(original) == content) << "the kept crypt is whole";
}

// A refused wipe keeps a complete crypt: it gets the statistics and the mark every crypt gets.
TEST_P(RunEnd, ACryptWhoseWipeWasRefusedGetsTheStatisticsAndTheHiddenMark) {
  const std::string original = Path("h.txt");
  const std::string crypt = Path("h.crp");
  WriteFileBytes(original, "linked");
  ASSERT_EQ(link(original.c_str(), Path("h.bak").c_str()), 0);
  m_app.options.EncryptionMethod = Method();
  m_app.options.WipeandDeleteOriginalFile = 1;
  m_app.options.AlwaysShowStats = 1;
  m_app.options.MarkCryptAsHiddenFile = 1;
  m_desktop.AnswerEncryptNames(FileNames{original, crypt});
  m_desktop.AnswerEncryptPassword("pw");

  EXPECT_EQ(RunCommand(OnFileEncrypt, m_app, m_desktop), Outcome::Refused);
  const std::vector<std::string>& record = m_desktop.Record();
  ASSERT_GE(record.size(), 2u);
  EXPECT_EQ(record.back().rfind("statistics: " + crypt, 0), 0u) << record.back();
  EXPECT_EQ(record[record.size() - 2].rfind("message exclamation: " + original + " has other", 0),
            0u);
  EXPECT_TRUE(IsListedHidden(crypt));
  EXPECT_EQ(ReadFileBytes(original), "linked");
}

// An interrupted run's temporary beside an output is named once, after the run; nothing
// deletes it.
TEST_P(RunEnd, ALeftoverOfAnInterruptedRunIsNamedOnce) {
  const std::string original = Path("l.txt");
  const std::string leftover = Path("l.txt.quorvane-partial-Ab3dE9");
  WriteFileBytes(original, "words");
  WriteFileBytes(leftover, "plaintext of an earlier run");
  MakeCrypt(original, Path("l.crp"), "pw", Method());
  std::filesystem::remove(original);

  m_app.m_strPendingFile = Path("l.crp");
  m_desktop.AnswerDecryptPassword("pw");
  EXPECT_EQ(RunCommand(OnFileDecrypt, m_app, m_desktop), Outcome::Completed);
  const std::string told =
      "message exclamation: A file left by an interrupted run stands "
      "beside it: " +
      leftover + ". It may hold decrypted data: delete it when you no longer need it.";
  const std::vector<std::string>& record = m_desktop.Record();
  ASSERT_GE(record.size(), 2u);
  EXPECT_EQ(record[record.size() - 2], "message information: Decryption Process Completed.");
  EXPECT_EQ(record.back(), told);
  EXPECT_EQ(ReadFileBytes(leftover), "plaintext of an earlier run");

  m_desktop.ClearRecord();
  m_app.options.EncryptionMethod = Method();
  m_desktop.AnswerEncryptNames(FileNames{original, Path("again.crp")});
  m_desktop.AnswerEncryptPassword("pw");
  EXPECT_EQ(RunCommand(OnFileEncrypt, m_app, m_desktop), Outcome::Completed);
  EXPECT_EQ(m_desktop.Record().back(), "message information: Encryption Process Completed.")
      << "named once";
}

}  // namespace
}  // namespace quorvane::test
