/*
 * Tests the File Options command against a real profile file in the test's folder. OK must copy
 * the dialog's values into m_app.options and write the eight keys. It must leave every other byte,
 * the file mode and a symbolic link as they were. Cancel must change and write nothing. Stored
 * values other than 0 count as set, and AlwaysAskOptions puts the dialog before an encryption or
 * decryption, which then goes on. A profile that cannot be written is reported, and the chosen
 * options still hold for the run.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "OpsFixture.h"
#include "settings/OptionsProfile.h"

namespace quorvane::test {
namespace {

using Lines = std::vector<std::string>;

// The eight keys OK writes. The first test checks each one starts a line of the written profile.
const char* const kKeys[] = {"AllowNewDecryptionName",
                             "AlwaysAskOptions",
                             "AlwaysShowStats",
                             "DeleteCryptAfterDecryption",
                             "ForceCryptToHaveCRPExtention",
                             "MarkCryptAsHiddenFile",
                             "WipeandDeleteOriginalFile",
                             "EncryptionMethod"};

// Gives each test an OptionsProfile on quorvane.ini in the test's own folder, wired into m_app.
class OptionsCommand : public OpsTest {
 protected:
  void SetUp() override {
    // Built in SetUp because the path comes from the base fixture's m_dir. m_app.profile points
    // into this member, so it stays valid for the whole test.
    profile.emplace(Path("quorvane.ini"));
    m_app.profile = &*profile;
  }
  std::optional<OptionsProfile> profile;
};

TEST_F(OptionsCommand, OkTakesTheDialogsValuesAndWritesAllEightKeys) {
  // No file exists yet, so Load has to give exactly the default AppOptions.
  m_app.options = profile->Load();
  EXPECT_EQ(m_app.options, AppOptions{});  // no profile yet: the defaults
  m_desktop.AnswerOptions(m_app.options);  // OK without a change

  EXPECT_EQ(OnFileOptions(m_app, m_desktop, ""), Outcome::Completed);

  EXPECT_EQ(m_desktop.Record(), Lines{"options"});
  const std::string ini = ReadFileBytes(Path("quorvane.ini"));
  EXPECT_NE(ini.find("[Options]"), std::string::npos);
  for (const char* key : kKeys) {
    // A leading newline is searched for each key so that it matches only at the start of a line,
    // not inside another key or value.
    EXPECT_NE(ini.find(std::string("\n") + key + "="), std::string::npos) << key;
  }

  // Fields not set here keep their defaults; the whole struct must come back both in m_app and
  // from a fresh Load.
  AppOptions edited;
  edited.EncryptionMethod = "Quick";
  edited.WipeandDeleteOriginalFile = 1;
  edited.AlwaysShowStats = 0;
  m_desktop.AnswerOptions(edited);
  EXPECT_EQ(OnFileOptions(m_app, m_desktop, ""), Outcome::Completed);
  EXPECT_EQ(m_app.options, edited);
  EXPECT_EQ(profile->Load(), edited);
}

TEST_F(OptionsCommand, CancelChangesNothingAndWritesNothing) {
  // A value other than 0 or 1 shows that the dialog is offered the current options as they are,
  // and that Cancel keeps them.
  m_app.options.MarkCryptAsHiddenFile = 5;
  const AppOptions before = m_app.options;
  m_desktop.AnswerOptions(std::nullopt);

  EXPECT_EQ(OnFileOptions(m_app, m_desktop, ""), Outcome::Cancelled);

  EXPECT_EQ(m_desktop.OptionsShown(), before);
  EXPECT_EQ(m_app.options, before);
  // Cancel must not create the profile either.
  EXPECT_FALSE(FileExists(Path("quorvane.ini")));
}

TEST_F(OptionsCommand, StoredFiveCountsAsSetForTheOperations) {
  // Both flags that are set are stored as 5, not 1. DeleteCryptAfterDecryption=0 checks the
  // opposite case on the same run.
  WriteFileBytes(Path("quorvane.ini"),
                 "[Options]\nWipeandDeleteOriginalFile=5\nAlwaysShowStats=0\n"
                 "AllowNewDecryptionName=5\nDeleteCryptAfterDecryption=0\n");
  m_app.options = profile->Load();
  const std::string original = Path("a.txt");
  WriteFileBytes(original, "content");
  m_desktop.AnswerEncryptNames(FileNames{original, Path("a.crp")});
  m_desktop.AnswerEncryptPassword("pw");
  EXPECT_EQ(OnFileEncrypt(m_app, m_desktop, ""), Outcome::Completed);
  // WipeandDeleteOriginalFile=5 acted as set: the original is gone after encryption.
  EXPECT_FALSE(FileExists(original));  // wiped and deleted

  m_desktop.AnswerDecryptNames(FileNames{Path("a.crp"), Path("b.txt")});
  m_desktop.AnswerDecryptPassword("pw");
  EXPECT_EQ(OnFileDecrypt(m_app, m_desktop, ""), Outcome::Completed);
  // AllowNewDecryptionName=5 acted as set: the new name b.txt was accepted.
  EXPECT_EQ(ReadFileBytes(Path("b.txt")), "content");
  EXPECT_TRUE(FileExists(Path("a.crp")));  // a stored 0 is clear
}

// With AlwaysAskOptions the options come first; the run goes on after Cancel with the options
// as they were, and after OK with the new ones, read at the step that uses them.
TEST_F(OptionsCommand, AlwaysAskOptionsRunsTheDialogFirstAndTheOperationGoesOn) {
  m_app.options.AlwaysAskOptions = 1;
  m_app.options.AlwaysShowStats = 0;
  const std::string original = Path("a.txt");
  WriteFileBytes(original, "abc");

  // Cancel is answered first because the options dialog comes before the names dialog.
  m_desktop.AnswerOptions(std::nullopt);
  m_desktop.AnswerEncryptNames(FileNames{original, Path("a.crp")});
  m_desktop.AnswerEncryptPassword("pw");
  EXPECT_EQ(OnFileEncrypt(m_app, m_desktop, ""), Outcome::Completed);
  EXPECT_EQ(m_desktop.Record(),
            (Lines{"options", "encrypt names", "encrypt password",
                   MeterLine("Encrypting File:", original, Path("a.crp"),
                             "Using Secure Encryption Method"),
                   "meter closed", "message information: Encryption Process Completed."}));
  // Cancelling the options dialog before an operation writes no profile.
  EXPECT_FALSE(FileExists(Path("quorvane.ini")));

  m_desktop.ClearRecord();
  AppOptions quick = m_app.options;
  quick.EncryptionMethod = "Quick";
  m_desktop.AnswerOptions(quick);
  m_desktop.AnswerEncryptNames(FileNames{original, Path("b.crp")});
  m_desktop.AnswerEncryptPassword("pw");
  EXPECT_EQ(OnFileEncrypt(m_app, m_desktop, ""), Outcome::Completed);
  // Index 3 skips the options, names and password lines. The meter names Quick, so the method
  // chosen in the dialog was used by this same run.
  EXPECT_EQ(m_desktop.Record().at(3), MeterLine("Encrypting File:", original, Path("b.crp"),
                                                "Using Quick Encryption Method"));
  EXPECT_EQ(profile->Load().EncryptionMethod, "Quick");

  m_desktop.ClearRecord();
  m_desktop.AnswerOptions(std::nullopt);
  // An empty target name leaves the command to choose one. The replace answer covers the a.txt
  // still on disk, since wiping is off, and the decrypted bytes must match it.
  m_desktop.AnswerDecryptNames(FileNames{Path("b.crp"), ""});
  m_desktop.AnswerDecryptPassword("pw");
  m_desktop.AnswerReplace(true);
  EXPECT_EQ(OnFileDecrypt(m_app, m_desktop, ""), Outcome::Completed);
  EXPECT_EQ(m_desktop.Record().front(), "options");
  EXPECT_EQ(ReadFileBytes(original), "abc");
}

// OK sets the eight keys and leaves every other byte of the user's profile as it was. Each
// profile is loaded, the dialog confirmed with only the hidden flag changed, and the whole file
// compared.
TEST_F(OptionsCommand, OkChangesOnlyTheEightKeysOfTheUsersProfile) {
  // The keys missing from a profile that names only some of them. They are appended at the end of
  // the first Options block, in kKeys order, with the values chosen in the dialog.
  const char* const added =
      "AlwaysAskOptions=0\nAlwaysShowStats=1\nDeleteCryptAfterDecryption=1\n"
      "ForceCryptToHaveCRPExtention=0\nWipeandDeleteOriginalFile=0\n";
  // Each case holds a profile as written and the exact bytes expected after OK with only
  // MarkCryptAsHiddenFile changed to 1.
  const struct {
    const char* name;
    std::string before;
    std::string after;
  } cases[] = {
      {"comments, other sections and a second block",
       "; my settings\n[Window]\nWidth=640\nkey with space=1\n\n[Options]\n# chosen in 2024\n"
       "AllowNewDecryptionName=0\nMarkCryptAsHiddenFile=0\nEncryptionMethod=Secure\n\n"
       "; the next block is ignored\n[Options]\nMarkCryptAsHiddenFile=7\n",
       "; my settings\n[Window]\nWidth=640\nkey with space=1\n\n[Options]\n# chosen in 2024\n"
       "AllowNewDecryptionName=0\nMarkCryptAsHiddenFile=1\nEncryptionMethod=Secure\n" +
           std::string(added) +
           "\n; the next block is ignored\n[Options]\nMarkCryptAsHiddenFile=7\n"},
      {"odd spellings and blanks",
       "[ options ]\n  markcryptashiddenfile =  0 ; not a comment\nALWAYSSHOWSTATS = 1\n"
       "allownewdecryptionname=0\nalwaysaskoptions=0\ndeletecryptafterdecryption=1\n"
       "forcecrypttohavecrpextention=0\nwipeanddeleteoriginalfile=0\nencryptionmethod=Secure",
       "[ options ]\n  markcryptashiddenfile =  1\nALWAYSSHOWSTATS = 1\n"
       "allownewdecryptionname=0\nalwaysaskoptions=0\ndeletecryptafterdecryption=1\n"
       "forcecrypttohavecrpextention=0\nwipeanddeleteoriginalfile=0\nencryptionmethod=Secure"},
      {"a method with commas and a quoted one",
       "[Options]\nEncryptionMethod=Quick, Secure\nAllowNewDecryptionName=\"0\"\n",
       "[Options]\nEncryptionMethod=Quick, Secure\nAllowNewDecryptionName=\"0\"\n"
       "AlwaysAskOptions=0\nAlwaysShowStats=1\nDeleteCryptAfterDecryption=1\n"
       "ForceCryptToHaveCRPExtention=0\nMarkCryptAsHiddenFile=1\nWipeandDeleteOriginalFile=0\n"},
      {"Windows line ends and no last line end",
       "[Other]\r\nA=1\r\n[Options]\r\nMarkCryptAsHiddenFile=0",
       "[Other]\r\nA=1\r\n[Options]\r\nMarkCryptAsHiddenFile=1\r\n"
       "AllowNewDecryptionName=0\r\nAlwaysAskOptions=0\r\nAlwaysShowStats=1\r\n"
       "DeleteCryptAfterDecryption=1\r\nForceCryptToHaveCRPExtention=0\r\n"
       "WipeandDeleteOriginalFile=0\r\nEncryptionMethod=Strong\r\n"},
      {"no Options section", "[Other]\nkey with space=1",
       "[Other]\nkey with space=1\n[Options]\nAllowNewDecryptionName=0\n"
       "AlwaysAskOptions=0\nAlwaysShowStats=1\nDeleteCryptAfterDecryption=1\n"
       "ForceCryptToHaveCRPExtention=0\nMarkCryptAsHiddenFile=1\nWipeandDeleteOriginalFile=0\n"
       "EncryptionMethod=Strong\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string ini = Path("quorvane.ini");
    WriteFileBytes(ini, c.before);
    // A non-default mode that the rewrite must keep, as checked after the command.
    ASSERT_EQ(chmod(ini.c_str(), 0640), 0);
    m_app.options = profile->Load();
    AppOptions chosen = m_app.options;
    chosen.MarkCryptAsHiddenFile = 1;
    m_desktop.AnswerOptions(chosen);

    EXPECT_EQ(OnFileOptions(m_app, m_desktop, ""), Outcome::Completed);

    // Comparing the whole file proves nothing else moved. The fresh Load also proves the edited
    // file still reads back as the chosen options.
    EXPECT_EQ(ReadFileBytes(ini), c.after);
    EXPECT_EQ(profile->Load(), chosen);
    struct stat status {};
    ASSERT_EQ(stat(ini.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(m_desktop.Record(), Lines{"options"});
    m_desktop.ClearRecord();
  }
}

// Method texts that reading would change unless they are quoted come back as they were typed.
TEST_F(OptionsCommand, AnyTypedMethodTextComesBackUnchanged) {
  // Each text has spaces, quotes, comment characters or non-ASCII UTF-8 bytes that reading would
  // strip or split unless written quoted. Each must round-trip through the profile.
  for (const std::string method :
       {" leading and trailing ", "\"quoted\"", "'single'", "a = b ; c # d", "caf\xc3\xa9"}) {
    AppOptions chosen;
    chosen.EncryptionMethod = method;
    m_desktop.AnswerOptions(chosen);
    EXPECT_EQ(OnFileOptions(m_app, m_desktop, ""), Outcome::Completed);
    EXPECT_EQ(profile->Load().EncryptionMethod, method);
  }
}

// A profile reached through a link stays a link; the file it leads to gets the keys.
TEST_F(OptionsCommand, AProfileThatIsALinkIsWrittenWhereItLeads) {
  // A separate folder holds the real file, so writing through the link can be told apart from
  // replacing it.
  const TempDir dotfiles;
  WriteFileBytes(dotfiles / "quorvane.ini", "; tracked\n[Options]\nEncryptionMethod=Quick\n");
  ASSERT_EQ(symlink((dotfiles / "quorvane.ini").c_str(), Path("quorvane.ini").c_str()), 0);
  AppOptions chosen = profile->Load();
  chosen.EncryptionMethod = "Maximum";
  m_desktop.AnswerOptions(chosen);

  EXPECT_EQ(OnFileOptions(m_app, m_desktop, ""), Outcome::Completed);

  struct stat status {};
  // lstat checks the name itself, which must still be a link after the write.
  ASSERT_EQ(lstat(Path("quorvane.ini").c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  const std::string written = ReadFileBytes(dotfiles / "quorvane.ini");
  // rfind at position 0 is a prefix check: the target file begins with its comment and the changed
  // method, followed by the appended keys.
  EXPECT_EQ(written.rfind("; tracked\n[Options]\nEncryptionMethod=Maximum\n", 0), 0u) << written;
  EXPECT_EQ(profile->Load(), chosen);
}

// A profile that cannot be written is named in a message and left as it was, read-only for
// root too; the options chosen still hold for the run.
TEST_F(OptionsCommand, AProfileThatCannotBeWrittenIsReportedAndKept) {
  const std::string ini = Path("quorvane.ini");
  const std::string before = "[Options]\nEncryptionMethod=Quick\n";
  WriteFileBytes(ini, before);
  // Read-only mode makes the write fail, and the test checks that the mode is kept too.
  ASSERT_EQ(chmod(ini.c_str(), 0444), 0);
  AppOptions chosen = profile->Load();
  chosen.EncryptionMethod = "Maximum";
  m_desktop.AnswerOptions(chosen);

  // A failed save is Failed, not Cancelled, and the message names the file and the reason.
  EXPECT_EQ(OnFileOptions(m_app, m_desktop, ""), Outcome::Failed);

  EXPECT_EQ(m_desktop.Record(),
            (Lines{"options", "message exclamation: The options were not saved. Access to " + ini +
                                  " was denied. The new options apply until the program ends."}));
  EXPECT_EQ(ReadFileBytes(ini), before);
  struct stat status {};
  ASSERT_EQ(stat(ini.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0444u);
  // The chosen options hold in m_app although they were not saved.
  EXPECT_EQ(m_app.options, chosen);

  // A folder where the profile should go cannot be written either.
  const OptionsProfile blocked(Path("quorvane.ini/inside.ini"));
  m_app.profile = &blocked;
  m_desktop.ClearRecord();
  m_desktop.AnswerOptions(chosen);
  EXPECT_EQ(OnFileOptions(m_app, m_desktop, ""), Outcome::Failed);
  ASSERT_EQ(m_desktop.Record().size(), 2u);
  // The second line is the message, and it must name the path that could not be written.
  EXPECT_NE(m_desktop.Record()[1].find(Path("quorvane.ini/inside.ini")), std::string::npos);
}

}  // namespace
}  // namespace quorvane::test
