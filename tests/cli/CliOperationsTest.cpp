// The encrypt and decrypt commands of the built program, on real files.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "CliFixture.h"
#include "format/CryptHeader.h"
#include "support/CryptBytes.h"
#include "support/FileObserver.h"

namespace quorvane::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The exact completion lines the program reports for a file; MessagesAbout gives the messages
// after the per-file prefix, so the tests below compare these texts exactly.
constexpr const char* kEncrypted = "Encryption Process Completed.";
constexpr const char* kDecrypted = "Decryption Process Completed.";

using CliOperations = CliTest;

// The method flag is matched without regard to case ("SECURE", "Maximum"), and the number stored
// in the header is checked through MethodByte. Methods 1 to 3 also print ClassicWarning for the
// method before completion; Strong prints only the completion line.
TEST_F(CliOperations, EachMethodRoundTripsThroughTheBinary) {
  struct Case {
    const char* flag;  // as a user might type it
    int methodByte;
    const char* label;
    std::vector<std::string> messages;  // what -q would not hide besides failures
  };
  const Case cases[] = {
      {"quick", 1, "Quick (Method 1)", {ClassicWarning("Quick"), kEncrypted}},
      {"SECURE", 2, "Secure (Method 2)", {ClassicWarning("Secure"), kEncrypted}},
      {"Maximum", 3, "Maximum (Method 3)", {ClassicWarning("Maximum"), kEncrypted}},
      {"strong", 5, "Strong (Method 5)", {kEncrypted}},
  };
  // 3 * 16384 + 77 = 49229 bytes, so the data is not a whole multiple of 16384 and ends in a
  // 77-byte tail.
  const std::string data = SampleBytes(3 * 16384 + 77);
  const std::string pw = PasswordFile("open sesame\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    // Written again on each pass, because the previous pass ended by decrypting into report.txt
    // and deleting report.crp.
    WriteFileBytes(Path("report.txt"), data);

    const CliResult enc = Cli({"encrypt", "-m", c.flag, "--password-file", pw, "report.txt"});
    EXPECT_EQ(enc.status, 0);
    EXPECT_EQ(enc.MessagesAbout("report.txt"), c.messages);
    EXPECT_THAT(enc.out, HasSubstr(std::string("Encryption Method:      ") + c.label + "\n"));
    ASSERT_TRUE(FileExists(Path("report.crp")));
    EXPECT_EQ(MethodByte(Path("report.crp")), c.methodByte);
    const std::string crypt = ReadFileBytes(Path("report.crp"));
    // Only checks that the plain data does not appear as one contiguous run inside the crypt; it
    // says nothing about the strength of the method.
    EXPECT_EQ(crypt.find(data), std::string::npos) << "the body must not be the plain bytes";
    EXPECT_EQ(ReadFileBytes(Path("report.txt")), data) << "the original stays without --wipe";

    // The original is removed first so that decryption restores it under the name recorded in the
    // header, which the "Restored file:" message reports as a full path.
    ASSERT_EQ(unlink(Path("report.txt").c_str()), 0);
    const CliResult dec = Cli({"decrypt", "--password-file", pw, "report.crp"});
    EXPECT_EQ(dec.status, 0);
    EXPECT_THAT(dec.MessagesAbout("report.crp"),
                ElementsAre("Restored file: " + Path("report.txt"), kDecrypted));
    EXPECT_EQ(ReadFileBytes(Path("report.txt")), data);
    EXPECT_FALSE(FileExists(Path("report.crp"))) << "deleted after decryption by default";
  }
}

TEST_F(CliOperations, TrashedNeedsYesAndCannotBeDecrypted) {
  const std::string data = SampleBytes(5000);
  WriteFileBytes(Path("a.txt"), data);
  const std::string pw = PasswordFile("pw\n");

  // No terminal and no --yes: the warning counts as declined and nothing is left.
  const CliResult declined = Cli({"encrypt", "-m", "trashed", "--password-file", pw, "a.txt"});
  EXPECT_EQ(declined.status, 1);
  EXPECT_THAT(declined.err, HasSubstr("WARNING: A file encrypted using the TRASHED method can "
                                      "NEVER BE DECRYPTED. Are you SURE?\n"));
  // This cancellation text ends with a period, unlike the one printed after a refused password
  // further down; both are compared exactly.
  EXPECT_EQ(declined.ErrLines().back(), "quorvane-cli: a.txt: Cancelling Encryption Operation.");
  EXPECT_FALSE(FileExists(Path("a.crp")));

  // Upper-case TRASHED is accepted like the other method names, and --yes answers the prompt.
  const CliResult made = Cli({"encrypt", "-m", "TRASHED", "--yes", "--password-file", pw, "a.txt"});
  EXPECT_EQ(made.status, 0);
  EXPECT_THAT(made.MessagesAbout("a.txt"), ElementsAre(ClassicWarning("Trashed"), kEncrypted));
  EXPECT_EQ(MethodByte(Path("a.crp")), 4);
  const std::string crypt = ReadFileBytes(Path("a.crp"));

  ASSERT_EQ(unlink(Path("a.txt").c_str()), 0);
  // Decryption of a method-4 crypt is refused before anything is written: the crypt stays byte for
  // byte and no a.txt appears.
  const CliResult refused = Cli({"decrypt", "--password-file", pw, "a.crp"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_THAT(refused.MessagesAbout("a.crp"),
              ElementsAre("This file was encrypted using the 'Trashed' method and cannot be "
                          "decrypted."));
  EXPECT_EQ(ReadFileBytes(Path("a.crp")), crypt);
  EXPECT_FALSE(FileExists(Path("a.txt")));
}

// Default crypt names replace only the last extension ("archive.tar.gz" gives "archive.tar.crp")
// and add .crp to a name without one ("notes" gives "notes.crp"). The header stores the full path
// from Path even for the relative "./notes".
TEST_F(CliOperations, DefaultNamesAndRelativeSourcesRecordFullPaths) {
  WriteFileBytes(Path("report.txt"), "report");
  WriteFileBytes(Path("notes"), "notes");
  ASSERT_EQ(mkdir(Path("sub.d").c_str(), 0700), 0);
  WriteFileBytes(Path("sub.d/archive.tar.gz"), "archive");

  EncryptOk({"report.txt", "./notes", "sub.d/archive.tar.gz"});

  const struct {
    const char* crypt;
    const char* original;
  } expected[] = {{"report.crp", "report.txt"},
                  {"notes.crp", "notes"},
                  {"sub.d/archive.tar.crp", "sub.d/archive.tar.gz"}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.crypt);
    ASSERT_TRUE(FileExists(Path(e.crypt)));
    const std::string bytes = ReadFileBytes(Path(e.crypt));
    // The header is parsed twice: once from the whole file to learn its size, then from only that
    // prefix, so the original name is shown to lie inside the header bytes and not in the body.
    const auto headerSize = static_cast<std::size_t>(HeaderFromBytes(bytes).HeaderSize());
    const CryptHeader header = HeaderFromBytes(bytes.substr(0, headerSize));
    EXPECT_EQ(header.OriginalName(), Path(e.original));
  }
}

TEST_F(CliOperations, WrongPasswordLeavesTheCryptAndNoTarget) {
  WriteFileBytes(Path("a.txt"), SampleBytes(20000));
  EncryptOk({"a.txt"});
  ASSERT_EQ(unlink(Path("a.txt").c_str()), 0);
  const std::string crypt = ReadFileBytes(Path("a.crp"));

  const CliResult result =
      Cli({"decrypt", "--password-file", PasswordFile("Secret\n", "wrong"), "a.crp"});
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.MessagesAbout("a.crp"),
              ElementsAre("The password you gave for this file is incorrect."));
  EXPECT_FALSE(FileExists(Path("a.txt")));
  EXPECT_EQ(ReadFileBytes(Path("a.crp")), crypt);
}

TEST_F(CliOperations, CryptNamedLikeTheSourceKeepsTheOriginal) {
  const std::string data = SampleBytes(1000);
  WriteFileBytes(Path("a.txt"), data);
  // A crypt named like its own source is refused before anything is written, so the original keeps
  // its bytes; the message gives the reason in parentheses.
  const CliResult result =
      Cli({"encrypt", "-o", "a.txt", "--password-file", PasswordFile("pw\n"), "a.txt"});
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.MessagesAbout("a.txt"),
              ElementsAre("Cannot create encrypted file. Process aborted. (in use: it is this "
                          "run's input, or another run holds it)"));
  EXPECT_EQ(ReadFileBytes(Path("a.txt")), data);
}

TEST_F(CliOperations, DecryptOutputNamesTheTarget) {
  const std::string data = SampleBytes(9000);
  WriteFileBytes(Path("a.txt"), data);
  EncryptOk({"a.txt"});
  // a.txt still exists here and is left alone: -o writes the target to copy.txt, and --keep
  // overrides the default deletion of the crypt. The password file has no line end and is still
  // accepted.
  const CliResult result = Cli(
      {"decrypt", "--keep", "-o", "copy.txt", "--password-file", PasswordFile("secret"), "a.crp"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadFileBytes(Path("copy.txt")), data);
  EXPECT_EQ(ReadFileBytes(Path("a.txt")), data);
  EXPECT_TRUE(FileExists(Path("a.crp"))) << "--keep";
}

TEST_F(CliOperations, ForceCrpRewritesTheName) {
  ASSERT_EQ(Folder().find('.'), std::string::npos) << "the rule looks at folder names too";
  WriteFileBytes(Path("a.txt"), "data");
  // --crp replaces the extension of the name given with -o, so "out.dat" becomes "out.CRP" rather
  // than "out.dat.CRP".
  EncryptOk({"--crp", "-o", "out.dat", "a.txt"});
  EXPECT_TRUE(FileExists(Path("out.CRP")));
  EXPECT_FALSE(FileExists(Path("out.dat")));
}

TEST_F(CliOperations, WipeZeroesAndRemovesTheOriginal) {
  const std::string data = SampleBytes(40000);
  WriteFileBytes(Path("a.txt"), data);
  const FileObserver observer(Path("a.txt"));  // sees what the wipe left in the file

  EncryptOk({"--wipe", "a.txt"});
  EXPECT_FALSE(FileExists(Path("a.txt")));
  // The observer still sees every one of the 40000 bytes after the name is gone, all of them zero,
  // so the wipe overwrote the whole length before removing the file; the crypt then restores the
  // data below.
  EXPECT_EQ(observer.Bytes(), std::string(data.size(), '\0'));

  const CliResult dec = Cli({"decrypt", "--password-file", PasswordFile("secret\n"), "a.crp"});
  EXPECT_EQ(dec.status, 0);
  EXPECT_EQ(ReadFileBytes(Path("a.txt")), data);
}

// An original the wipe may not touch is kept, with the crypt, and the run does not complete.
TEST_F(CliOperations, AnOriginalTheWipeMayNotTouchIsKept) {
  const std::string data = SampleBytes(3000);
  const struct {
    const char* name;
    void (*prepare)(const std::string& original);
    std::string message;
  } cases[] = {
      {"read-only",
       [](const std::string& original) { ASSERT_EQ(chmod(original.c_str(), 0400), 0); },
       "Unable to open original file to wipe."},
      {"hard-linked backup",
       [](const std::string& original) {
         // ASSERT_EQ inside a lambda returns only from the lambda, so a failed preparation is
         // reported but the case goes on to run.
         ASSERT_EQ(link(original.c_str(), (original + ".bak").c_str()), 0);
       },
       Path("a.txt") +
           " has other hard links, and wiping it would also zero the files they name. It was "
           "neither wiped nor deleted, and the encrypted file was kept."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(Path("a.txt"), data);
    c.prepare(Path("a.txt"));

    const CliResult result =
        Cli({"encrypt", "--wipe", "--password-file", PasswordFile("pw\n"), "a.txt"});

    EXPECT_EQ(result.status, 1);
    // With no -m the method is Secure, hence its ClassicWarning; the second message is the reason
    // the wipe did not happen.
    EXPECT_THAT(result.MessagesAbout("a.txt"), ElementsAre(ClassicWarning("Secure"), c.message));
    // The kept crypt is complete: it gets the statistics every crypt gets.
    EXPECT_THAT(result.out, HasSubstr("Crypt Name:")) << "the kept crypt's statistics";
    EXPECT_EQ(ReadFileBytes(Path("a.txt")), data);
    EXPECT_TRUE(FileExists(Path("a.crp"))) << "the finished crypt stays";
    // The mode is set back and both files are removed so that the next case starts from a fresh
    // a.txt and no a.crp.
    chmod(Path("a.txt").c_str(), 0600);
    unlink(Path("a.txt").c_str());
    unlink(Path("a.crp").c_str());
  }
  // Removing a.txt took away only one name; the hard link made in the second case still holds the
  // untouched data.
  EXPECT_EQ(ReadFileBytes(Path("a.txt.bak")), data);
}

TEST_F(CliOperations, HiddenListsTheCryptInTheFolder) {
  WriteFileBytes(Path("a.txt"), "data");
  EncryptOk({"--hidden", "a.txt"});
  // --hidden adds the crypt's bare name, not its path, as one line of the folder's .hidden file.
  EXPECT_THAT(FileLines(Path(".hidden")), ElementsAre("a.crp"));
  EXPECT_TRUE(FileExists(Path("a.crp")));
}

// The statistics go to stdout after the crypt is written; a reader that has gone away must not
// end the run before the crypt is marked hidden and the completion is reported.
TEST_F(CliOperations, AReaderThatGoesAwayDoesNotCutTheRunShort) {
  WriteFileBytes(Path("a.txt"), "data");
  CliInvocation run =
      Invocation({"encrypt", "--hidden", "--password-file", PasswordFile("pw\n"), "a.txt"});
  // Standard output is closed before the program starts, so printing the statistics fails; the run
  // must still exit 0, report completion and write .hidden.
  run.stdoutClosed = true;
  const CliResult result = RunCliBinary(run);
  EXPECT_EQ(result.status, 0);
  EXPECT_THAT(result.MessagesAbout("a.txt"),
              ElementsAre(ClassicWarning("Secure"), "Encryption Process Completed."));
  EXPECT_THAT(FileLines(Path(".hidden")), ElementsAre("a.crp"));
}

TEST_F(CliOperations, ProfileTakesEffectAndFlagsOverrideItWithoutWritingIt) {
  const std::string profile =
      "[Options]\n"
      "AlwaysAskOptions=1\n"
      "AlwaysShowStats=0\n"
      "DeleteCryptAfterDecryption=0\n"
      "EncryptionMethod=Maximum\n"
      "MarkCryptAsHiddenFile=1\n";
  WriteProfile(profile);
  const std::string pw = PasswordFile("secret\n");
  WriteFileBytes(Path("a.txt"), "first");
  WriteFileBytes(Path("b.txt"), "second");

  // The profile alone; AlwaysAskOptions must not block a script.
  const CliResult a = Cli({"encrypt", "--password-file", pw, "a.txt"});
  EXPECT_EQ(a.status, 0);
  EXPECT_THAT(a.MessagesAbout("a.txt"), ElementsAre(ClassicWarning("Maximum"), kEncrypted));
  EXPECT_THAT(a.out, IsEmpty()) << "AlwaysShowStats=0";
  EXPECT_EQ(MethodByte(Path("a.crp")), 3);
  // Flags over the profile.
  const CliResult b =
      Cli({"encrypt", "-m", "quick", "--no-hidden", "--password-file", pw, "b.txt"});
  EXPECT_EQ(b.status, 0);
  EXPECT_EQ(MethodByte(Path("b.crp")), 1);
  // Only a.crp is listed: --no-hidden turned off the profile's MarkCryptAsHiddenFile for b.crp.
  EXPECT_THAT(FileLines(Path(".hidden")), ElementsAre("a.crp"));

  ASSERT_EQ(unlink(Path("a.txt").c_str()), 0);
  ASSERT_EQ(unlink(Path("b.txt").c_str()), 0);
  // DeleteCryptAfterDecryption=0 keeps a.crp, and --delete on the next run overrides it for b.crp.
  EXPECT_EQ(Cli({"decrypt", "--password-file", pw, "a.crp"}).status, 0);
  EXPECT_TRUE(FileExists(Path("a.crp"))) << "DeleteCryptAfterDecryption=0";
  EXPECT_EQ(Cli({"decrypt", "--delete", "--password-file", pw, "b.crp"}).status, 0);
  EXPECT_FALSE(FileExists(Path("b.crp"))) << "--delete";
  EXPECT_EQ(ReadFileBytes(Path("a.txt")), "first");
  EXPECT_EQ(ReadFileBytes(Path("b.txt")), "second");

  // The profile is compared byte for byte after every run above, including those whose flags
  // differed from it.
  EXPECT_EQ(ReadFileBytes(ProfilePath()), profile) << "the CLI never writes the profile";
}

TEST_F(CliOperations, PasswordLineEndsAreNotPartOfThePassword) {
  // CRLF in a file for encryption, LF through a descriptor for decryption: one password.
  const std::string data = SampleBytes(2000);
  WriteFileBytes(Path("a.txt"), data);
  ASSERT_EQ(
      Cli({"encrypt", "-q", "--password-file", PasswordFile("pass word\r\n"), "a.txt"}).status, 0);
  ASSERT_EQ(unlink(Path("a.txt").c_str()), 0);

  // The text given here is what the program reads on descriptor 3; only the part up to the first
  // line end is the password, so "rest" plays no part, and the LF here must match the CRLF-ended
  // line used for encryption.
  const CliResult result = Cli({"decrypt", "--password-fd", "3", "a.crp"}, "pass word\nrest\n");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadFileBytes(Path("a.txt")), data);
}

TEST_F(CliOperations, PasswordsTheDialogWouldRefuseCreateNothing) {
  const struct {
    const char* password;
    const char* message;
  } cases[] = {
      {"\n", "You Must Type A Password."},
      {"", "You Must Type A Password."},
      {"123456789012345678901234567890123\n", "Please enter no more than 32 characters."},
      // 33 characters of two bytes each: the limit counts characters, not bytes.
      {"\xC3\xBC"
       "12345678901234567890123456789012\n",
       "Please enter no more than 32 characters."},
  };
  WriteFileBytes(Path("a.txt"), "data");
  // A lone line end and an empty file both give an empty password. Each refusal is followed by the
  // cancellation message, and no crypt is created.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const CliResult result = Cli({"encrypt", "--password-file", PasswordFile(c.password), "a.txt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.MessagesAbout("a.txt"),
                ElementsAre(c.message, "Cancelling Encryption Operation"));
    EXPECT_FALSE(FileExists(Path("a.crp")));
  }
  // 32 characters are fine, also when they take more bytes.
  const CliResult ok = Cli({"encrypt", "-o", "c.crp", "--password-file",
                            PasswordFile("12345678901234567890123456789012\n"), "a.txt"});
  EXPECT_EQ(ok.status, 0) << ok.err;
  std::string wide;
  for (int i = 0; i < 32; ++i) wide += "\xC3\xBC";  // 32 times ü
  // Here 64 bytes make 32 characters, which is within the limit, so the check counts characters
  // and not bytes.
  const CliResult okWide =
      Cli({"encrypt", "-o", "d.crp", "--password-file", PasswordFile(wide + "\n"), "a.txt"});
  EXPECT_EQ(okWide.status, 0) << okWide.err;
}

TEST_F(CliOperations, WithoutATerminalOrPasswordSourceNothingIsCreated) {
  WriteFileBytes(Path("a.txt"), "data");
  const CliResult result = Cli({"encrypt", "a.txt"});
  EXPECT_EQ(result.status, 1);
  // Without a terminal and without --password-file or --password-fd, the program names
  // --password-file in its message and cancels the file before creating anything.
  EXPECT_THAT(result.err, HasSubstr("--password-file"));
  EXPECT_EQ(result.MessagesAbout("a.txt").back(), "Cancelling Encryption Operation");
  EXPECT_FALSE(FileExists(Path("a.crp")));
}

// -q drops information and statistics; what a classic crypt protects is no information: it
// stays, as a warning would.
TEST_F(CliOperations, QuietDropsInformationAndStatistics) {
  WriteFileBytes(Path("a.txt"), "data");
  const CliResult result = Cli({"encrypt", "-q", "--password-file", PasswordFile("pw\n"), "a.txt"});
  EXPECT_EQ(result.status, 0);
  // -q drops the completion message and the statistics on stdout, but the classic-method warning
  // is still printed, with the file's prefix.
  EXPECT_THAT(result.ErrLines(), ElementsAre("quorvane-cli: a.txt: " + ClassicWarning("Secure")));
  EXPECT_THAT(result.out, IsEmpty());
  EXPECT_TRUE(FileExists(Path("a.crp")));

  // Warnings and failures still show.
  std::remove(Path("a.txt").c_str());
  // Failures are not hidden by -q: a wrong password still prints its message and gives status 1.
  const CliResult failed =
      Cli({"decrypt", "-q", "--password-file", PasswordFile("other\n", "pw2"), "a.crp"});
  EXPECT_EQ(failed.status, 1);
  EXPECT_THAT(failed.MessagesAbout("a.crp"),
              ElementsAre("The password you gave for this file is incorrect."));
}

TEST_F(CliOperations, TwoSourcesOfOneRunNeverShareACrypt) {
  // Names the CLI derives can coincide; the later source must not replace the earlier crypt,
  // which after --wipe is the only copy of its file.
  const struct {
    const char* flag;
    const char* first;
    const char* second;
    const char* crypt;
  } cases[] = {
      {"--no-crp", "report.txt", "report.doc", "report.crp"},
      {"--crp", "a.txt", "a.doc", "a.CRP"},
  };
  const std::string pw = PasswordFile("pw\n");
  // With --no-crp, report.txt and report.doc both map to report.crp; with --crp, a.txt and a.doc
  // both map to a.CRP. The clash is found before any encryption, so the second file's refusal is
  // printed first, and only the first file is encrypted and wiped.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag);
    WriteFileBytes(Path(c.first), "first file");
    WriteFileBytes(Path(c.second), "second file");
    const CliResult result =
        Cli({"encrypt", "-q", "--wipe", c.flag, "--password-file", pw, c.first, c.second});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(
        result.ErrLines(),
        ElementsAre(std::string("quorvane-cli: ") + c.second + ": not encrypted: " + Path(c.crypt) +
                        " is the crypt of an earlier file of this run",
                    std::string("quorvane-cli: ") + c.first + ": " + ClassicWarning("Secure")));
    // The refused second file is left untouched, while the first is gone after --wipe and lives
    // only in the crypt, which the decryption below restores.
    EXPECT_EQ(ReadFileBytes(Path(c.second)), "second file");
    EXPECT_FALSE(FileExists(Path(c.first)));

    const CliResult dec = Cli({"decrypt", "-q", "--password-file", pw, c.crypt});
    EXPECT_EQ(dec.status, 0) << dec.err;
    EXPECT_EQ(ReadFileBytes(Path(c.first)), "first file");
    ASSERT_EQ(unlink(Path(c.first).c_str()), 0);
    ASSERT_EQ(unlink(Path(c.second).c_str()), 0);
  }
}

TEST_F(CliOperations, TwoCryptsOfOneRunNeverDecryptOverEachOther) {
  // Two crypts of one file made on different days record the same name; decrypting both must
  // not replace the first file after its crypt is gone.
  const std::string pw = PasswordFile("pw\n");
  WriteFileBytes(Path("report.txt"), "monday");
  EncryptOk({"-o", "mon.crp", "report.txt"});
  WriteFileBytes(Path("report.txt"), "tuesday");
  EncryptOk({"-o", "tue.crp", "report.txt"});
  ASSERT_EQ(unlink(Path("report.txt").c_str()), 0);
  const std::string tuesday = ReadFileBytes(Path("tue.crp"));

  // mon.crp restores report.txt and, by default, is deleted. tue.crp records the same name, so it
  // is refused rather than written over the restored file, and it stays byte for byte.
  const CliResult result = Cli({"decrypt", "-q", "--password-file", pw, "mon.crp", "tue.crp"});
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.ErrLines(),
              ElementsAre("quorvane-cli: tue.crp: not decrypted: " + Path("report.txt") +
                          " is the file of an earlier crypt of this run"));
  EXPECT_EQ(ReadFileBytes(Path("report.txt")), "monday");
  EXPECT_FALSE(FileExists(Path("mon.crp")));
  EXPECT_EQ(ReadFileBytes(Path("tue.crp")), tuesday);
}

TEST_F(CliOperations, SeveralFilesRunOnAndReportTheWorst) {
  WriteFileBytes(Path("a.txt"), "a");
  WriteFileBytes(Path("c.txt"), "c");
  // One password, read once from descriptor 3, serves every file. The missing file is reported
  // first, with the system's reason, because that check needs no password and runs for all files
  // before the first one is encrypted. The other two are still encrypted, and the run exits 1 for
  // the worst result.
  const CliResult result = Cli({"encrypt", "--password-fd", "3", "a.txt", "missing.txt", "c.txt"},
                               "one password for all\n");
  EXPECT_EQ(result.status, 1);
  // Each line names its file, so the failing one stands out; what needs no password is
  // checked for every file before the first password, with the system's reason.
  EXPECT_THAT(result.ErrLines(),
              ElementsAre("quorvane-cli: missing.txt: Cannot open file selected for encryption. "
                          "Process aborted. (No such file or directory)",
                          "quorvane-cli: a.txt: " + ClassicWarning("Secure"),
                          std::string("quorvane-cli: a.txt: ") + kEncrypted,
                          "quorvane-cli: c.txt: " + ClassicWarning("Secure"),
                          std::string("quorvane-cli: c.txt: ") + kEncrypted));
  EXPECT_TRUE(FileExists(Path("a.crp")));
  EXPECT_TRUE(FileExists(Path("c.crp")));
  EXPECT_FALSE(FileExists(Path("missing.crp")));
}

}  // namespace
}  // namespace quorvane::test
