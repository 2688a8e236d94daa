/*
 * These tests drive the Encrypt command through a scripted desktop that answers each dialog and
 * records every prompt, meter and message as one line. Each test then compares that record, and
 * the files left on disk, with what the run should produce. A completed run must leave a crypt
 * made of the rebuilt header followed by a body as long as the original but different from it.
 * Option runs add the options dialog, the wipe lines and a hidden crypt. Every refused or
 * cancelled run must leave the original byte-identical and no crypt under any name.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "OpsFixture.h"
#include "format/CryptHeader.h"
#include "format/PasswordSignature.h"
#include "platform/CFile.h"
#include "settings/OptionsProfile.h"
#include "support/FileFaults.h"
#include "support/FileObserver.h"

namespace quorvane::test {
namespace {

using Lines = std::vector<std::string>;

// head is taken by value, so the caller's list stays untouched; the tests use this to splice
// WipeLines into the middle of an expected record.
Lines Concat(Lines head, const Lines& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

using EncryptOperation = OpsTest;

TEST_F(EncryptOperation, DefaultRunWritesHeaderAndBodyAndShowsEachStepInOrder) {
  const std::string original = Path("report.doc");
  const std::string crypt = Path("report.crp");
  // 2 * 16384 + 1000 = 33768 bytes, which is not a multiple of 16384.
  const std::string content = SampleBytes(2 * 16384 + 1000);
  WriteFileBytes(original, content);
  m_desktop.AnswerEncryptNames(FileNames{original, crypt});
  m_desktop.AnswerEncryptPassword("Tiger7");

  // An empty third argument means no pending file, so the names dialog is recorded as plain
  // "encrypt names", with no "locked=" part.
  EXPECT_EQ(OnFileEncrypt(m_app, m_desktop, ""), Outcome::Completed);

  // Statistics show up here because the default options ask for them;
  // StatisticsFollowOnlyWhenAlwaysShowStatsIsSet switches them off.
  EXPECT_EQ(m_desktop.Record(),
            (Lines{"encrypt names", "encrypt password",
                   MeterLine("Encrypting File:", original, crypt, "Using Secure Encryption Method"),
                   "meter closed",
                   StatisticsLine(crypt, original, content.size(), "Tiger7", "Secure (Method 2)"),
                   "message information: Encryption Process Completed."}));
  const std::string written = ReadFileBytes(crypt);
  // The expected header is rebuilt from the original's name, its length narrowed to 32 bits, the
  // password signature and the method name; the crypt must start with exactly these bytes.
  const std::string header = *BuildCryptHeader(original, static_cast<std::uint32_t>(content.size()),
                                               MakePasswordSignature("Tiger7"), "Secure");
  // The body is as long as the original, so the crypt is the header length plus the content
  // length.
  ASSERT_EQ(written.size(), header.size() + content.size());
  EXPECT_EQ(written.substr(0, header.size()), header);
  // A body equal to the content would mean nothing was encrypted.
  EXPECT_NE(written.substr(header.size()), content);
  // No wipe is asked for by default, so the original must survive unchanged.
  EXPECT_EQ(ReadFileBytes(original), content);
}

TEST_F(EncryptOperation, EveryOptionSetRunsOptionsWipeStatisticsAndHidesTheCrypt) {
  const std::string original = Path("report.doc");
  const std::string crypt = Path("report.old.CRP");
  const std::string content = SampleBytes(20000);
  WriteFileBytes(original, content);
  // The observer is opened before the run so that the test can still check the original's bytes
  // after the file is deleted.
  const FileObserver observer(original);
  const OptionsProfile profile(Path("quorvane.ini"));
  // m_app keeps only a pointer to profile, so profile must outlive every run made in this test.
  m_app.profile = &profile;
  m_app.options.AlwaysAskOptions = 1;
  m_app.options.WipeandDeleteOriginalFile = 1;
  m_app.options.MarkCryptAsHiddenFile = 1;
  m_app.options.ForceCryptToHaveCRPExtention = 1;
  m_app.options.EncryptionMethod = "Maximum";
  // With a pending file, the names dialog shows the source as locked, and the first name it
  // returns is not used.
  m_app.m_strPendingFile = original;  // as a drop hands it over
  m_desktop.AnswerOptions(m_app.options);
  // The forced extension replaces only the last suffix of the typed name: "report.old.txt" becomes
  // "report.old.CRP", not "report.CRP".
  m_desktop.AnswerEncryptNames(FileNames{"ignored: the source is locked", Path("report.old.txt")});
  m_desktop.AnswerEncryptPassword("pw");

  // RunCommand hands m_strPendingFile to the command and empties the member; the check after the
  // decrypt depends on that.
  EXPECT_EQ(RunCommand(OnFileEncrypt, m_app, m_desktop), Outcome::Completed);

  EXPECT_EQ(
      m_desktop.Record(),
      Concat({"options", "encrypt names locked=" + original, "encrypt password",
              MeterLine("Encrypting File:", original, crypt, "Using Maximum Encryption Method"),
              "meter closed"},
             Concat(WipeLines(),
                    {StatisticsLine(crypt, original, content.size(), "pw", "Maximum (Method 3)"),
                     "message information: Encryption Process Completed."})));
  EXPECT_FALSE(FileExists(original));
  // The observed bytes are all zero and as long as the content, so every byte of the original was
  // overwritten before it was deleted.
  EXPECT_EQ(observer.Bytes(), std::string(content.size(), '\0'));
  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus(crypt, status));
  EXPECT_TRUE(status.m_attribute & CFileStatus::hidden);
  EXPECT_EQ(DecryptInto(crypt, Path("restored"), "pw"), Outcome::Completed);
  EXPECT_EQ(ReadFileBytes(Path("restored")), content);
  EXPECT_TRUE(m_app.m_strPendingFile.empty());
  // The next Encrypt from the menu starts with empty fields again.
  m_desktop.ClearRecord();
  // With both dialogs cancelled, the run stops at the names dialog; its line has no "locked="
  // part, which shows the pending name was not kept.
  m_desktop.AnswerOptions(std::nullopt);
  m_desktop.AnswerEncryptNames(std::nullopt);
  EXPECT_EQ(RunCommand(OnFileEncrypt, m_app, m_desktop), Outcome::Cancelled);
  EXPECT_EQ(m_desktop.Record(), (Lines{"options", "encrypt names"}));
}

// Two files of a folder whose name holds a dot each keep their own crypt, inside that folder;
// with the originals wiped, a shared crypt name would have lost the first file.
TEST_F(EncryptOperation, ForcedCrpExtensionGivesEachFileOfADottedFolderItsOwnCrypt) {
  // The dot in "my.dir" is what the test is about: each crypt's name must come from the file's own
  // suffix, not from the folder's dot.
  ASSERT_EQ(mkdir(Path("my.dir").c_str(), 0700), 0);
  m_app.options.ForceCryptToHaveCRPExtention = 1;
  m_app.options.WipeandDeleteOriginalFile = 1;
  m_app.options.AlwaysShowStats = 0;
  for (const std::string name : {"a", "b"}) {
    const std::string original = Path("my.dir/" + name + ".txt");
    WriteFileBytes(original, "file " + name);
    // The typed ".crp" is replaced by ".CRP", and that is the name the decrypts below open.
    m_desktop.AnswerEncryptNames(FileNames{original, Path("my.dir/" + name + ".crp")});
    m_desktop.AnswerEncryptPassword("pw");
    EXPECT_EQ(RunCommand(OnFileEncrypt, m_app, m_desktop), Outcome::Completed) << name;
    EXPECT_FALSE(FileExists(original));
  }

  // "my.CRP" is the single name both runs would share if the extension were cut at the folder's
  // dot.
  EXPECT_FALSE(FileExists(Path("my.CRP")));
  for (const std::string name : {"a", "b"}) {
    EXPECT_EQ(DecryptInto(Path("my.dir/" + name + ".CRP"), Path(name + ".restored"), "pw"),
              Outcome::Completed);
    EXPECT_EQ(ReadFileBytes(Path(name + ".restored")), "file " + name);
  }
}

TEST_F(EncryptOperation, StatisticsFollowOnlyWhenAlwaysShowStatsIsSet) {
  const std::string original = Path("empty");
  WriteFileBytes(original, "");
  m_app.options.AlwaysShowStats = 0;
  m_desktop.AnswerEncryptNames(FileNames{original, Path("empty.crp")});
  m_desktop.AnswerEncryptPassword("pw");

  EXPECT_EQ(OnFileEncrypt(m_app, m_desktop, ""), Outcome::Completed);

  EXPECT_EQ(m_desktop.Record().back(), "message information: Encryption Process Completed.");
  // rfind(prefix, 0) returns 0 only when the line starts with "statistics", so no line may start
  // that way.
  for (const std::string& line : m_desktop.Record()) EXPECT_NE(line.rfind("statistics", 0), 0u);
  // An empty original gives the header alone.
  EXPECT_EQ(ReadFileBytes(Path("empty.crp")).size(), HeaderLength(original, "pw"));
}

// Every way an encryption ends early: what the user sees, and that nothing is left behind.
TEST(EncryptRefusals, EndWithTheirMessageLeavingTheOriginalAndNoCrypt) {
  // The defaults describe a run that would complete; each case overrides only the fields that make
  // it end early.
  struct Case {
    const char* name;
    bool namesCancelled = false;
    const char* originalName = "report.doc";  // relative to the folder
    const char* cryptName = "report.crp";
    std::optional<std::string> password = std::string("pw");
    const char* method = "Secure";
    std::optional<bool> confirmTrashed = std::nullopt;
    std::optional<int> cancelMeterAt = std::nullopt;
    // The meter line contains the per-case TempDir path, so it can only be built inside the loop,
    // where "{meter}" is replaced.
    Lines expected;  // "{meter}" stands for the meter's Begin line
    Outcome outcome;
  };
  const std::vector<Case> cases = {
      {.name = "names cancelled",
       .namesCancelled = true,
       .expected = {"encrypt names"},
       .outcome = Outcome::Cancelled},
      {.name = "empty crypt name",
       .cryptName = "",
       .expected = {"encrypt names", "message exclamation: Invalid Encrypted File Name"},
       .outcome = Outcome::Refused},
      {.name = "password cancelled",
       .password = std::nullopt,
       .expected = {"encrypt names", "encrypt password",
                    "message information: Cancelling Encryption Operation"},
       .outcome = Outcome::Cancelled},
      {.name = "original missing",
       .originalName = "missing.doc",
       .expected = {"encrypt names", "encrypt password",
                    "message stop: Cannot open file selected for encryption. Process "
                    "aborted."},
       .outcome = Outcome::Failed},
      {.name = "crypt folder missing",
       .cryptName = "no-such-folder/report.crp",
       .expected = {"encrypt names", "encrypt password",
                    "message stop: Cannot create encrypted file. Process aborted."},
       .outcome = Outcome::Failed},
      {.name = "meter cancelled",
       .cancelMeterAt = 1,
       .expected = {"encrypt names", "encrypt password", "{meter}", "meter closed",
                    "message stop: Cancelling Encryption"},
       .outcome = Outcome::Cancelled},
      {.name = "Trashed warning declined",
       .method = "Trashed (See Help)",
       .confirmTrashed = false,
       .expected = {"encrypt names", "encrypt password",
                    "confirm: WARNING: A file encrypted using the TRASHED method can NEVER "
                    "BE DECRYPTED. Are you SURE?",
                    "message information: Cancelling Encryption Operation."},
       .outcome = Outcome::Cancelled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder and AppState for each case keep files and pending state from leaking from one
    // case into the next.
    TempDir dir;
    const std::string content = SampleBytes(3 * 16384);
    WriteFileBytes(dir / "report.doc", content);
    AppState app;
    app.options.EncryptionMethod = c.method;
    // If any of these paths reached the wipe, report.doc would be gone and the byte check after
    // the run would fail.
    app.options.WipeandDeleteOriginalFile = 1;  // must not run on any of these paths
    // An empty name stays empty instead of becoming dir / "", which would name the folder itself.
    const std::string crypt = std::string(c.cryptName).empty() ? "" : dir / c.cryptName;
    {
      ScriptedDesktop desktop;
      if (c.namesCancelled) {
        desktop.AnswerEncryptNames(std::nullopt);
      } else {
        desktop.AnswerEncryptNames(FileNames{dir / c.originalName, crypt});
        // The empty-name refusal comes before the password prompt, so no password is scripted for
        // it.
        if (!crypt.empty()) desktop.AnswerEncryptPassword(c.password);
      }
      if (c.confirmTrashed) desktop.AnswerConfirm(*c.confirmTrashed);
      if (c.cancelMeterAt) desktop.CancelMeterAtPercent(*c.cancelMeterAt);

      EXPECT_EQ(RunCommand(OnFileEncrypt, app, desktop), c.outcome);

      Lines expected = c.expected;
      for (std::string& line : expected) {
        if (line == "{meter}") {
          line = MeterLine("Encrypting File:", dir / "report.doc", crypt,
                           "Using Secure Encryption Method");
        }
      }
      EXPECT_EQ(desktop.Record(), expected);
    }
    EXPECT_EQ(ReadFileBytes(dir / "report.doc"), content);
    EXPECT_FALSE(FileExists(dir / "report.crp"));
    // Exactly one entry, report.doc, must remain: no crypt and no temporary under any name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
    EXPECT_TRUE(app.m_strPendingFile.empty());
  }
}

// The crypt name reaches the original itself: the create must fail before anything is cut.
TEST(EncryptOntoTheOriginal, IsRefusedAndTheOriginalStaysByteIdentical) {
  struct Case {
    const char* name;
    void (*makeAlias)(const std::string& original, const std::string& alias);
  };
  const std::vector<Case> cases = {
      {"the same name", nullptr},
      {"a hard link",
       [](const std::string& original, const std::string& alias) {
         // A hard link gives a second name for the same file, so creating the crypt under that
         // name would cut the original.
         ASSERT_EQ(link(original.c_str(), alias.c_str()), 0);
       }},
      {"a symbolic link",
       [](const std::string& original, const std::string& alias) {
         // A symbolic link reaches the original by its path, so creating the crypt through it
         // would cut the original too.
         ASSERT_EQ(symlink(original.c_str(), alias.c_str()), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string original = dir / "report.doc";
    const std::string content = SampleBytes(40000);
    WriteFileBytes(original, content);
    // In the "the same name" case there is no alias, so the crypt name is the original's path
    // itself.
    std::string cryptName = original;
    if (c.makeAlias) {
      cryptName = dir / "alias.crp";
      c.makeAlias(original, cryptName);
    }
    AppState app;
    app.options.WipeandDeleteOriginalFile = 1;
    {
      ScriptedDesktop desktop;
      desktop.AnswerEncryptNames(FileNames{original, cryptName});
      desktop.AnswerEncryptPassword("pw");
      EXPECT_EQ(RunCommand(OnFileEncrypt, app, desktop), Outcome::Failed);
      EXPECT_EQ(desktop.Record().back(),
                "message stop: Cannot create encrypted file. Process aborted.");
    }
    EXPECT_EQ(ReadFileBytes(original), content);
    // Reading through the alias must also give the untouched content; for the same-name case this
    // reads the original a second time.
    EXPECT_EQ(ReadFileBytes(cryptName), content);
  }
}

TEST_F(EncryptOperation, OriginalOf4GiBIsRefusedBeforeACryptIsMade) {
  const std::string original = Path("huge.img");
  WriteFileBytes(original, "");
  // 1 << 32 is one past the largest 32-bit value, so this length cannot fit the header's 32-bit
  // length field.
  const std::uintmax_t fourGiB = std::uintmax_t{1} << 32;
  // resize_file extends the empty file without writing data, so the test uses no real 4 GiB of
  // disk.
  std::filesystem::resize_file(original, fourGiB);  // sparse: no disk space used
  m_desktop.AnswerEncryptNames(FileNames{original, Path("huge.crp")});
  m_desktop.AnswerEncryptPassword("pw");
  // Should the refusal go, the copy fails fast instead of writing 4 GiB.
  SetWriteFault(1 << 20);

  EXPECT_EQ(RunCommand(OnFileEncrypt, m_app, m_desktop), Outcome::Refused);

  EXPECT_EQ(m_desktop.Record().back(),
            "message stop: The file selected for encryption is too large (4 GB or more). "
            "Process aborted.");
  EXPECT_FALSE(FileExists(Path("huge.crp")));
  // The original's size is unchanged after the refusal.
  EXPECT_EQ(std::filesystem::file_size(original), fourGiB);
}

}  // namespace
}  // namespace quorvane::test
