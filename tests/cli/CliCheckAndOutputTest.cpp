// The built program's check command and decrypt -o -.
#include <unistd.h>

#include "CliFixture.h"

namespace quorvane::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using CliCheck = CliTest;

TEST_F(CliCheck, NamesEachCryptAndWritesNothing) {
  WriteFileBytes(Path("a.txt"), SampleBytes(40000));
  WriteFileBytes(Path("c.txt"), SampleBytes(100));
  EncryptOk({"a.txt", "c.txt"});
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

  const CliResult quiet = Cli({"check", "-q", "--password-fd", "3", "a.crp", "c.crp"}, "secret\n");
  EXPECT_EQ(quiet.status, 0);
  EXPECT_THAT(quiet.err, IsEmpty());
}

using CliStandardOutput = CliTest;

TEST_F(CliStandardOutput, DecryptWritesTheBytesAndKeepsTheCrypt) {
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
  EXPECT_FALSE(FileExists(Path("-")));
  EXPECT_FALSE(FileExists(Path("a.txt")));

  const CliResult wrong =
      Cli({"decrypt", "-o", "-", "--password-file", PasswordFile("wrong\n", "pw2"), "a.crp"});
  EXPECT_EQ(wrong.status, 1);
  EXPECT_THAT(wrong.out, IsEmpty());

  // Asking for the crypt to go, or for several crypts, is a usage error.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"decrypt", "-o", "-", "--delete", "a.crp"},
        std::vector<std::string>{"decrypt", "-o", "-", "a.crp", "a.crp"}}) {
    const CliResult usage = Cli(args);
    EXPECT_EQ(usage.status, 2) << usage.err;
    EXPECT_THAT(usage.out, IsEmpty());
  }
  EXPECT_EQ(ReadFileBytes(Path("a.crp")), crypt);
}

}  // namespace
}  // namespace quorvane::test
