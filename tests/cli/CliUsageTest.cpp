// Usage errors, --help and --version of the built program.
#include <algorithm>
#include <filesystem>

#include "CliFixture.h"

namespace quorvane::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

using CliUsage = CliTest;

// Files named a.crp and b.crp do not exist, so each decrypt case must be refused while its
// arguments are read, before any file is opened.
TEST_F(CliUsage, UsageErrorsExitWithTwoAndTouchNothing) {
  WriteFileBytes(Path("a.txt"), "data");
  WriteFileBytes(Path("b.txt"), "data");
  // Made before the folder is listed, so that the password file is already in the snapshot.
  const std::string pw = PasswordFile("pw\n");
  // The cases cover no command, an unknown command, a missing SOURCE, methods the parser rejects
  // (including the label "Trashed (See Help)"), -o with two sources, flags that contradict each
  // other, two password sources, a password file that does not exist, and a password on the
  // command line.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"encrypt"},
      {"encrypt", "--password-file", pw, "-m", "fast", "a.txt"},
      {"encrypt", "--password-file", pw, "-m", "Trashed (See Help)", "a.txt"},
      {"encrypt", "--password-file", pw, "-o", "x.crp", "a.txt", "b.txt"},
      {"encrypt", "--password-file", pw, "--wipe", "--no-wipe", "a.txt"},
      {"encrypt", "--password-file", pw, "--password-fd", "0", "a.txt"},
      {"encrypt", "--password-file", Path("no-such-file"), "a.txt"},
      {"encrypt", "--password", "pw", "a.txt"},
      {"decrypt", "--keep", "--delete", "--password-file", pw, "a.crp"},
      {"decrypt", "-o", "x", "--password-file", pw, "a.crp", "b.crp"},
      {"stats"},
      {"options", "extra"},
  };
  const std::vector<std::string> before = FolderEntries(Folder());
  for (const auto& args : cases) {
    std::string joined;
    for (const auto& arg : args) joined += arg + " ";
    SCOPED_TRACE(joined);
    const CliResult result = Cli(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.err, Not(IsEmpty()));
    // Compared after every case, so any file that a refused command leaves behind is caught at
    // once.
    EXPECT_EQ(FolderEntries(Folder()), before);
  }
}

// A usage error reads like every other message of the program: its name, "error:", what is
// wrong, then a hint; nothing on standard output.
TEST_F(CliUsage, UsageErrorsSpeakInTheProgramsVoiceWithAHint) {
  // The whole of standard error is compared, so any change in wording, order or line ends fails
  // the case.
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"frobnicate", "a.txt"},
       "quorvane-cli: error: unknown command 'frobnicate'\n"
       "quorvane-cli: hint: the commands are encrypt, decrypt, check, upgrade, stats and "
       "options\n"},
      {{"encrypt", "-m", "foo", "a.txt"},
       "quorvane-cli: error: --method: unknown method 'foo'\n"
       "quorvane-cli: hint: the methods are Strong, Quick, Secure, Maximum and Trashed\n"},
      {{},
       "quorvane-cli: error: a command is required\n"
       "quorvane-cli: hint: the commands are encrypt, decrypt, check, upgrade, stats and "
       "options\n"},
      {{"encrypt"},
       "quorvane-cli: error: SOURCE is required\n"
       "quorvane-cli: hint: run 'quorvane-cli encrypt --help' for the usage\n"},
      {{"decrypt", "--bogus", "a.crp"},
       "quorvane-cli: error: the following argument was not expected: --bogus\n"
       "quorvane-cli: hint: run 'quorvane-cli decrypt --help' for the usage\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const CliResult result = Cli(c.args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, c.err);
    EXPECT_THAT(result.out, IsEmpty());
  }
}

// Help goes to standard output with status 0. The version line is compared exactly, newline
// included.
TEST_F(CliUsage, HelpForEachCommandAndVersion) {
  for (const char* command : {"encrypt", "decrypt", "stats", "options"}) {
    SCOPED_TRACE(command);
    const CliResult result = Cli({command, "--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_THAT(result.out, HasSubstr("Exit status: 0"));
  }
  const CliResult encrypt = Cli({"encrypt", "--help"});
  for (const char* flag : {"--output", "--method", "--no-wipe", "--no-hidden", "--no-crp", "--yes",
                           "--password-file", "--password-fd", "--quiet"}) {
    EXPECT_THAT(encrypt.out, HasSubstr(flag));
  }
  const CliResult version = Cli({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "quorvane-cli 1.0.0\n");
}

// The shared epilog once, in the program's help; each command's help only what concerns it, and
// "the other password" only where there are two.
TEST_F(CliUsage, TheSharedEpilogIsSaidOnce) {
  const CliResult program = Cli({"--help"});
  EXPECT_THAT(program.out, HasSubstr("Passwords are asked on the terminal"));
  for (const char* command : {"encrypt", "decrypt", "check", "upgrade", "stats", "options"}) {
    SCOPED_TRACE(command);
    const CliResult help = Cli({command, "--help"});
    EXPECT_THAT(help.out, Not(HasSubstr("Passwords are asked on the terminal")));
    // The comparison of two booleans checks both ways: the phrase must appear in upgrade's help
    // and must be absent from every other command's help.
    EXPECT_EQ(help.out.find("the other password") != std::string::npos,
              std::string(command) == "upgrade");
  }
}

// Every failure to open or make a file gives the system's reason, and names the file.
TEST_F(CliUsage, FailuresSayWhy) {
  // A folder named like a crypt, so opening it gives the system's "Is a directory" reason.
  std::filesystem::create_directory(Path("folder.crp"));
  const std::string pw = PasswordFile("pw\n");
  const struct {
    std::vector<std::string> args;
    std::string file;
    std::string message;
  } cases[] = {
      {{"decrypt", "--password-file", pw, "missing.crp"},
       "missing.crp",
       "Unable to open file for decryption. (No such file or directory)"},
      {{"decrypt", "--password-file", pw, "folder.crp"},
       "folder.crp",
       "Unable to open file for decryption. (Is a directory)"},
      {{"check", "--password-file", pw, "missing.crp"},
       "missing.crp",
       "Unable to open file for decryption. (No such file or directory)"},
      {{"upgrade", "--password-file", pw, "missing.crp"},
       "missing.crp",
       "Unable to open file for upgrade. (No such file or directory)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const CliResult result = Cli(c.args);
    EXPECT_EQ(result.status, 1);
    // The reason from the system follows the program's message in parentheses, and it is the only
    // message given for that file.
    EXPECT_THAT(result.MessagesAbout(c.file), ElementsAre(c.message));
  }
  // A name longer than the file system holds.
  WriteFileBytes(Path("a.txt"), "data");
  // A name of 304 characters exceeds the 255-byte name limit of the usual Linux file systems. The
  // message is attached to the source a.txt, not to the output name.
  const CliResult tooLong = Cli({"encrypt", "-m", "Secure", "--password-file", pw, "-o",
                                 std::string(300, 'n') + ".crp", "a.txt"});
  EXPECT_EQ(tooLong.status, 1);
  EXPECT_THAT(tooLong.MessagesAbout("a.txt"),
              ElementsAre("Cannot create encrypted file. Process aborted. (File name too long)"));
}

// An empty password from a file or a descriptor is refused as the dialog refuses it, not
// taken for a wrong one.
TEST_F(CliUsage, AnEmptyPasswordFromAFileMustBeTyped) {
  WriteFileBytes(Path("a.txt"), "data");
  ASSERT_EQ(Cli({"encrypt", "-q", "-m", "Secure", "--password-file", PasswordFile("pw\n"), "a.txt"})
                .status,
            0);
  // Removed so that the decrypt has no existing a.txt to refuse before it reads the password.
  std::filesystem::remove(Path("a.txt"));
  const CliResult result =
      Cli({"decrypt", "--password-file", PasswordFile("\n", "empty"), "a.crp"});
  // The empty password is refused before any attempt to open the crypt, with status 1, and gives
  // the two messages the dialog would give, not a wrong-password message.
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.MessagesAbout("a.crp"),
              ElementsAre("You Must Type A Password.", "Decryption Operation Cancelled."));
}

}  // namespace
}  // namespace quorvane::test
