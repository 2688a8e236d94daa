// The built program's check command and decrypt -o -.
#include <unistd.h>

#include "CliFixture.h"

namespace quorvane::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using CliCheck = CliTest;

// Three crypts are checked against one password, and b.crp was made with another. The status is 1
// because one password is wrong, yet every crypt still gets its own verdict on stderr, in argument
// order.
TEST_F(CliCheck, NamesEachCryptAndWritesNothing) {
  WriteFileBytes(Path("a.txt"), SampleBytes(40000));
  WriteFileBytes(Path("c.txt"), SampleBytes(100));
  EncryptOk({"a.txt", "c.txt"});
  // b.txt is sealed with a different password in a second file, "pw2", so the shared "pw" file
  // keeps "secret".
  WriteFileBytes(Path("b.txt"), "other");
  ASSERT_EQ(
      Cli({"encrypt", "-q", "--password-file", PasswordFile("another\n", "pw2"), "b.txt"}).status,
      0);
  const std::vector<std::string> before = FolderEntries(Folder());

  const CliResult result =
      Cli({"check", "--password-file", PasswordFile("secret\n"), "a.crp", "b.crp", "c.crp"});
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.ErrLines(),
              ElementsAre("quorvane-cli: a.crp: The password you gave for this file is correct.",
                          "quorvane-cli: b.crp: The password you gave for this file is incorrect.",
                          "quorvane-cli: c.crp: The password you gave for this file is correct."));
  EXPECT_THAT(result.out, IsEmpty());
  EXPECT_EQ(FolderEntries(Folder()), before) << "nothing written, nothing deleted";

  // Under -q the "correct" lines are silenced. Here the password comes through descriptor 3, which
  // is fed by Cli's second argument.
  const CliResult quiet = Cli({"check", "-q", "--password-fd", "3", "a.crp", "c.crp"}, "secret\n");
  EXPECT_EQ(quiet.status, 0);
  EXPECT_THAT(quiet.err, IsEmpty());
}

using CliStandardOutput = CliTest;

// 40 chunks of 65536 bytes plus 5 give a short final chunk. Flipping one byte near the end lets
// decryption stream most of the output before the damage is found.
TEST_F(CliStandardOutput, StrongCryptsAreCheckedAndStreamedOnlyWhereAuthentic) {
  // Enough 64 KiB chunks for both workers of the decryption.
  const std::string data = SampleBytes(40 * 65536 + 5);
  WriteFileBytes(Path("a.txt"), data);
  EncryptOk({"-m", "strong", "a.txt"});
  std::string damaged = ReadFileBytes(Path("a.crp"));
  // XOR with 0x20 flips one bit 3 * 65536 bytes before the end of the crypt, leaving the header
  // and the early chunks intact.
  damaged[damaged.size() - 3 * 65536] ^= 0x20;  // in one of the last chunks
  WriteFileBytes(Path("d.crp"), damaged);
  const std::string pw = PasswordFile("secret\n");

  // A bad chunk under the right password gets its own message, apart from the "incorrect" verdict.
  const CliResult check = Cli({"check", "--password-file", pw, "a.crp", "d.crp"});
  EXPECT_EQ(check.status, 1);
  EXPECT_THAT(check.ErrLines(),
              ElementsAre("quorvane-cli: a.crp: The password you gave for this file is correct.",
                          "quorvane-cli: d.crp: The password is correct, but the crypt is "
                          "damaged: its contents are not those that were encrypted."));

  const CliResult whole = Cli({"decrypt", "-o", "-", "--password-file", pw, "a.crp"});
  EXPECT_EQ(whole.status, 0) << whole.err;
  // EXPECT_TRUE rather than EXPECT_EQ, so a failure does not print megabytes of both strings.
  EXPECT_TRUE(whole.out == data) << "the bytes on the pipe are not the original's, in order";

  const CliResult cut = Cli({"decrypt", "-o", "-", "--password-file", pw, "d.crp"});
  EXPECT_EQ(cut.status, 1);
  EXPECT_THAT(cut.MessagesAbout("d.crp"),
              ElementsAre("This crypt is damaged or has been altered, so it cannot be decrypted. "
                          "The output stops where the damage was found: what was written before "
                          "it is authentic but incomplete. The crypt is kept."));
  // What reached the pipe must be shorter than the original and a byte-exact prefix of it:
  // authentic but incomplete.
  EXPECT_LT(cut.out.size(), data.size());
  EXPECT_TRUE(data.compare(0, cut.out.size(), cut.out) == 0);
  EXPECT_EQ(ReadFileBytes(Path("d.crp")), damaged);
}

TEST_F(CliStandardOutput, DecryptWritesTheBytesAndKeepsTheCrypt) {
  // Five 16384-byte runs plus 11 bytes, so the data ends partway through a run.
  const std::string data = SampleBytes(5 * 16384 + 11);
  WriteFileBytes(Path("a.txt"), data);
  EncryptOk({"a.txt"});
  ASSERT_EQ(unlink(Path("a.txt").c_str()), 0);
  const std::string crypt = ReadFileBytes(Path("a.crp"));

  const CliResult result =
      Cli({"decrypt", "-o", "-", "--password-file", PasswordFile("secret\n"), "a.crp"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, data);
  EXPECT_THAT(result.MessagesAbout("a.crp"), ElementsAre("Decryption Process Completed."));
  EXPECT_EQ(ReadFileBytes(Path("a.crp")), crypt) << "kept, whatever the profile says";
  // The "-" after -o means standard output, not a file named "-".
  EXPECT_FALSE(FileExists(Path("-")));
  EXPECT_FALSE(FileExists(Path("a.txt")));

  // The wrong password goes in "pw2", so "pw" stays "secret" for later calls.
  const CliResult wrong =
      Cli({"decrypt", "-o", "-", "--password-file", PasswordFile("wrong\n", "pw2"), "a.crp"});
  EXPECT_EQ(wrong.status, 1);
  EXPECT_THAT(wrong.out, IsEmpty());

  // Asking for the crypt to go, or for several crypts, is a usage error.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"decrypt", "-o", "-", "--delete", "a.crp"},
        std::vector<std::string>{"decrypt", "-o", "-", "a.crp", "a.crp"}}) {
    // Status 2 marks a usage error. Nothing may reach stdout before the arguments are rejected.
    const CliResult usage = Cli(args);
    EXPECT_EQ(usage.status, 2) << usage.err;
    EXPECT_THAT(usage.out, IsEmpty());
  }
  // Even the --delete attempt left the crypt byte for byte.
  EXPECT_EQ(ReadFileBytes(Path("a.crp")), crypt);
}

// A reader that closed standard output is named as what it is.
TEST_F(CliStandardOutput, AClosedStandardOutputSaysSo) {
  WriteFileBytes(Path("a.txt"), SampleBytes(200000));
  ASSERT_EQ(Cli({"encrypt", "-q", "-m", "Secure", "--password-file", PasswordFile("pw\n"), "a.txt"})
                .status,
            0);
  CliInvocation invocation =
      Invocation({"decrypt", "-o", "-", "--password-file", PasswordFile("pw\n"), "a.crp"});
  // The reader is gone before the program writes, so the write fails with a broken pipe, and that
  // error is reported against the crypt.
  invocation.stdoutClosed = true;
  const CliResult result = RunCliBinary(invocation);
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.MessagesAbout("a.crp"),
              ElementsAre("An unspecified error occurred while accessing standard output. (Broken "
                          "pipe)"));
}

}  // namespace
}  // namespace quorvane::test
