// Outputs appear under their final names only when complete, replace a file there only with
// the user's consent, and get their source's permission bits.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "OpsFixture.h"
#include "platform/CFile.h"
#include "support/FileFaults.h"

namespace quorvane::test {
namespace {

using Lines = std::vector<std::string>;
using RevealedOutput = OpsTest;

std::string Question(const std::string& name) {
  return "question: " + name + " already exists.\nDo you want to replace it?";
}

unsigned ModeOf(const std::string& fileName) {
  struct stat st {};
  EXPECT_EQ(stat(fileName.c_str(), &st), 0) << fileName;
  return st.st_mode & 07777;
}

// Every write, flush, rename and remove of an encryption and a decryption fails in turn. Each
// fault ends the run with the file-error message, leaves no temporary, and leaves either nothing
// under the final name (the input intact) or the complete output there.
TEST(OutputFaults, EveryOperationFailingInTurnLeavesTheInputOrTheWholeOutput) {
  struct Case {
    const char* name;
    bool decrypt;
    bool removeInput;  // wipe and delete the original, or delete the crypt
  };
  const Case cases[] = {
      {"encrypt", false, false},
      {"encrypt and wipe", false, true},
      {"decrypt", true, false},
      {"decrypt and delete", true, true},
  };
  const std::string content = SampleBytes(3 * 16384 + 5);
  for (const Case& c : cases) {
    TempDir dir;
    const std::string original = dir / "a.txt";
    const std::string crypt = dir / "a.crp";
    WriteFileBytes(original, content);
    std::string cryptBytes;
    if (c.decrypt) {
      MakeCryptQuietly(original, crypt, "pw");
      cryptBytes = ReadFileBytes(crypt);
      std::filesystem::remove(original);
    }
    const std::string input = c.decrypt ? crypt : original;
    const std::string output = c.decrypt ? original : crypt;
    const std::string inputBytes = c.decrypt ? cryptBytes : content;
    std::uint64_t operations = 0;  // of the last run
    const auto run = [&](std::optional<std::uint64_t> faultAfter) {
      AppState app;
      app.options.AlwaysShowStats = 0;
      app.options.WipeandDeleteOriginalFile = c.removeInput ? 1 : 0;
      app.options.DeleteCryptAfterDecryption = c.removeInput ? 1 : 0;
      app.m_strPendingFile = input;
      ScriptedDesktop desktop;
      if (c.decrypt) {
        desktop.AnswerDecryptPassword("pw");
      } else {
        desktop.AnswerEncryptNames(FileNames{original, crypt});
        desktop.AnswerEncryptPassword("pw");
      }
      SetOperationFault(faultAfter);
      const Outcome outcome = RunCommand(c.decrypt ? OnFileDecrypt : OnFileEncrypt, app, desktop);
      operations = FileOperations();
      SetOperationFault(std::nullopt);
      return std::make_pair(outcome, desktop.Record());
    };
    const auto restore = [&] {
      std::filesystem::remove(output);
      WriteFileBytes(input, inputBytes);
    };

    ASSERT_EQ(run(std::nullopt).first, Outcome::Completed) << c.name;
    const std::uint64_t total = operations;
    ASSERT_GE(total, 4u) << c.name;
    restore();

    int leftNothing = 0;
    for (std::uint64_t fault = 0; fault < total; ++fault) {
      SCOPED_TRACE(std::string(c.name) + ", fault at operation " + std::to_string(fault));
      const auto [outcome, record] = run(fault);
      EXPECT_EQ(outcome, Outcome::Failed);
      ASSERT_FALSE(record.empty());
      EXPECT_EQ(record.back().rfind("file error: ", 0), 0u) << record.back();
      EXPECT_TRUE(TemporariesIn(dir.Path()).empty());
      if (!FileExists(output)) {
        ++leftNothing;
        EXPECT_TRUE(ReadFileBytes(input) == inputBytes) << "the input was changed";
      } else if (c.decrypt) {
        EXPECT_TRUE(ReadFileBytes(output) == content) << "an incomplete output was revealed";
      } else {
        ScriptedDesktop reader;
        AppState readerApp;
        readerApp.options.AllowNewDecryptionName = 1;
        readerApp.options.DeleteCryptAfterDecryption = 0;
        reader.AnswerDecryptNames(FileNames{crypt, dir / "check"});
        reader.AnswerDecryptPassword("pw");
        EXPECT_EQ(OnFileDecrypt(readerApp, reader, ""), Outcome::Completed);
        EXPECT_TRUE(ReadFileBytes(dir / "check") == content) << "an incomplete crypt was revealed";
        std::filesystem::remove(dir / "check");
      }
      if (!c.removeInput) {
        EXPECT_TRUE(ReadFileBytes(input) == inputBytes) << "the input was changed";
      }
      restore();
    }
    EXPECT_GE(leftNothing, 3) << c.name << ": the faults before the output was revealed";
  }
}

// A decryption onto a file that exists, and an encryption onto a crypt that exists (report.txt
// and report.doc both give report.crp): the user is asked first; No changes nothing, Yes
// replaces, and a cancel after Yes still leaves the old file as it was.
TEST_F(RevealedOutput, AFileUnderTheOutputsNameIsReplacedOnlyWithConsent) {
  const std::string text = Path("report.txt");
  const std::string doc = Path("report.doc");
  const std::string crypt = Path("report.crp");
  WriteFileBytes(text, SampleBytes(40000));
  const std::string docBytes = SampleBytes(50000);
  WriteFileBytes(doc, docBytes);
  MakeCrypt(text, crypt, "pw");
  const std::string firstCrypt = ReadFileBytes(crypt);
  m_app.options.AlwaysShowStats = 0;
  m_app.options.DeleteCryptAfterDecryption = 0;

  // Encrypt report.doc onto report.crp: No, then a cancelled Yes, then Yes.
  for (const char* answer : {"no", "cancel", "yes"}) {
    SCOPED_TRACE(answer);
    m_desktop.ClearRecord();
    m_desktop.AnswerEncryptNames(FileNames{doc, crypt});
    m_desktop.AnswerEncryptPassword("pw");
    m_desktop.AnswerReplace(std::string(answer) != "no");
    if (std::string(answer) == "cancel") m_desktop.CancelMeterAtPercent(1);
    const Outcome outcome = RunCommand(OnFileEncrypt, m_app, m_desktop);
    Lines expected = {"encrypt names", "encrypt password", Question(crypt)};
    if (std::string(answer) != "no") {
      expected.push_back(
          MeterLine("Encrypting File:", doc, crypt, "Using Secure Encryption Method"));
    }
    if (std::string(answer) == "cancel") {
      expected.insert(expected.end(), {"meter closed", "message stop: Cancelling Encryption"});
    }
    if (std::string(answer) == "yes") {
      expected.insert(expected.end(),
                      {"meter closed", "message information: Encryption Process Completed."});
      EXPECT_EQ(outcome, Outcome::Completed);
      EXPECT_TRUE(ReadFileBytes(crypt) != firstCrypt);
    } else {
      EXPECT_EQ(outcome, Outcome::Cancelled);
      EXPECT_TRUE(ReadFileBytes(crypt) == firstCrypt) << "the first crypt was changed";
    }
    EXPECT_EQ(m_desktop.Record(), expected);
    EXPECT_TRUE(TemporariesIn(m_dir.Path()).empty());
  }

  // Decrypt onto report.doc, which now differs from what the crypt holds.
  WriteFileBytes(doc, "edited since");
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    m_desktop.ClearRecord();
    m_app.m_strPendingFile = crypt;
    m_desktop.AnswerDecryptPassword("pw");
    m_desktop.AnswerReplace(yes);
    const Outcome outcome = RunCommand(OnFileDecrypt, m_app, m_desktop);
    EXPECT_EQ(outcome, yes ? Outcome::Completed : Outcome::Cancelled);
    EXPECT_EQ(m_desktop.Record().at(1), Question(doc));
    EXPECT_EQ(m_desktop.Record().size(), yes ? 5u : 3u);
    // No ends the decryption as Cancel at the recorded-place question does: with a word.
    if (!yes) {
      EXPECT_EQ(m_desktop.Record().back(), "message information: Decryption Operation Cancelled.");
    }
    EXPECT_TRUE(ReadFileBytes(doc) == (yes ? docBytes : "edited since"));
  }
}

// A name chosen in a save dialog that already asked is not asked about again; a name the .CRP
// rule changed afterwards is.
TEST_F(RevealedOutput, ANameTheSaveDialogAgreedToIsNotAskedAboutTwice) {
  const std::string original = Path("a.txt");
  WriteFileBytes(original, "abc");
  WriteFileBytes(Path("agreed.crp"), "old");
  WriteFileBytes(Path("agreed.CRP"), "old");
  m_app.options.AlwaysShowStats = 0;
  m_desktop.AnswerEncryptNames(FileNames{original, Path("agreed.crp"), true});
  m_desktop.AnswerEncryptPassword("pw");
  EXPECT_EQ(OnFileEncrypt(m_app, m_desktop, ""), Outcome::Completed);
  EXPECT_EQ(m_desktop.Record().at(2).rfind("meter: ", 0), 0u);

  m_app.options.ForceCryptToHaveCRPExtention = 1;
  m_desktop.ClearRecord();
  m_desktop.AnswerEncryptNames(FileNames{original, Path("agreed.crp"), true});
  m_desktop.AnswerEncryptPassword("pw");
  m_desktop.AnswerReplace(false);
  EXPECT_EQ(OnFileEncrypt(m_app, m_desktop, ""), Outcome::Cancelled);
  EXPECT_EQ(m_desktop.Record().back(), Question(Path("agreed.CRP")));
  EXPECT_EQ(ReadFileBytes(Path("agreed.CRP")), "old");

  m_app.options.ForceCryptToHaveCRPExtention = 0;
  m_app.options.AllowNewDecryptionName = 1;
  m_app.options.DeleteCryptAfterDecryption = 0;
  m_desktop.ClearRecord();
  m_desktop.AnswerDecryptNames(FileNames{Path("agreed.crp"), Path("agreed.CRP"), true});
  m_desktop.AnswerDecryptPassword("pw");
  EXPECT_EQ(OnFileDecrypt(m_app, m_desktop, ""), Outcome::Completed);
  EXPECT_EQ(ReadFileBytes(Path("agreed.CRP")), "abc");
}

// A symbolic link planted under the output's name is replaced by the output; the file it
// points to is never written.
TEST_F(RevealedOutput, APlantedLinkIsReplacedAndItsTargetLeftAlone) {
  const std::string original = Path("a.txt");
  const std::string content = SampleBytes(20000);
  WriteFileBytes(original, content);
  const std::string victim = Path("victim");
  WriteFileBytes(victim, "precious");
  ASSERT_EQ(symlink(victim.c_str(), Path("a.crp").c_str()), 0);
  m_app.options.AlwaysShowStats = 0;
  m_desktop.AnswerEncryptNames(FileNames{original, Path("a.crp")});
  m_desktop.AnswerEncryptPassword("pw");
  m_desktop.AnswerReplace(true);
  EXPECT_EQ(OnFileEncrypt(m_app, m_desktop, ""), Outcome::Completed);
  EXPECT_EQ(ReadFileBytes(victim), "precious");
  EXPECT_FALSE(std::filesystem::is_symlink(Path("a.crp")));

  ASSERT_EQ(symlink(victim.c_str(), Path("out.txt").c_str()), 0);
  m_app.options.AllowNewDecryptionName = 1;
  m_desktop.AnswerDecryptNames(FileNames{Path("a.crp"), Path("out.txt")});
  m_desktop.AnswerDecryptPassword("pw");
  m_desktop.AnswerReplace(true);
  EXPECT_EQ(OnFileDecrypt(m_app, m_desktop, ""), Outcome::Completed);
  EXPECT_EQ(ReadFileBytes(victim), "precious");
  EXPECT_FALSE(std::filesystem::is_symlink(Path("out.txt")));
  EXPECT_EQ(ReadFileBytes(Path("out.txt")), content);
}

// The crypt takes its original's permission bits and the decrypted file its crypt's, under the
// umask: a private file stays private.
TEST_F(RevealedOutput, OutputsTakeTheirSourcesPermissionsUnderTheUmask) {
  struct Case {
    unsigned umask;
    unsigned original;
    unsigned expected;
  };
  const Case cases[] = {
      {022, 0600, 0600}, {022, 0644, 0644}, {022, 0666, 0644}, {022, 0640, 0640},
      {077, 0644, 0600}, {077, 0600, 0600}, {027, 0755, 0750},
  };
  m_app.options.AlwaysShowStats = 0;
  m_app.options.AllowNewDecryptionName = 1;
  m_app.options.DeleteCryptAfterDecryption = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.umask) + " " + std::to_string(c.original));
    const mode_t old = umask(static_cast<mode_t>(c.umask));
    const std::string original = Path("a.txt");
    WriteFileBytes(original, "private");
    ASSERT_EQ(chmod(original.c_str(), c.original), 0);
    std::filesystem::remove(Path("a.crp"));
    std::filesystem::remove(Path("back.txt"));
    m_desktop.AnswerEncryptNames(FileNames{original, Path("a.crp")});
    m_desktop.AnswerEncryptPassword("pw");
    m_desktop.AnswerDecryptNames(FileNames{Path("a.crp"), Path("back.txt")});
    m_desktop.AnswerDecryptPassword("pw");
    EXPECT_EQ(OnFileEncrypt(m_app, m_desktop, ""), Outcome::Completed);
    EXPECT_EQ(OnFileDecrypt(m_app, m_desktop, ""), Outcome::Completed);
    umask(old);
    EXPECT_EQ(ModeOf(Path("a.crp")), c.expected);
    EXPECT_EQ(ModeOf(Path("back.txt")), c.expected);
  }
}

}  // namespace
}  // namespace quorvane::test
