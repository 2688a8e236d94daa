// What a new user gets from the binary: Strong without a profile, names in any case, a word on
// an unknown name, long passphrases, a warning on a weak one, and the classic crypts' warning.
#include <filesystem>
#include <string>
#include <vector>

#include "CliFixture.h"

namespace quorvane::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr char kEncrypted[] = "Encryption Process Completed.";
// Strong by zxcvbn's estimate, and short enough for a classic crypt.
constexpr char kStrongPassphrase[] = "kestrel-quiet-harbour-41";

using CliStrongByDefault = CliTest;

// No profile (a new user) gives Strong; a profile that names a method keeps it, in any case.
TEST_F(CliStrongByDefault, ANewProfileEncryptsWithStrongAndANamedMethodIsKept) {
  const struct {
    const char* profile;
    int methodByte;
    const char* classic;  // the method's word when its crypt is classic
  } cases[] = {
      {nullptr, 5, nullptr},
      {"EncryptionMethod=Secure\n", 2, "Secure"},
      {"EncryptionMethod=strong\n", 5, nullptr},
      {"EncryptionMethod=STRONG\n", 5, nullptr},
      {"EncryptionMethod=maximum\n", 3, "Maximum"},
  };
  WriteFileBytes(Path("a.txt"), "a file");
  const std::string pw = PasswordFile(std::string(kStrongPassphrase) + "\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile ? c.profile : "no profile");
    std::filesystem::remove(ProfilePath());
    if (c.profile) WriteProfile(std::string("[Options]\n") + c.profile);
    const CliResult made = Cli({"encrypt", "-f", "--password-file", pw, "a.txt"});
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(MethodByte(Path("a.crp")), c.methodByte);
    if (c.classic) {
      EXPECT_THAT(made.MessagesAbout("a.txt"), ElementsAre(ClassicWarning(c.classic), kEncrypted));
    } else {
      EXPECT_THAT(made.MessagesAbout("a.txt"), ElementsAre(kEncrypted));
    }
  }
}

// A name that names no method makes Strong crypts, and the run says so once, on stderr.
TEST_F(CliStrongByDefault, AnUnknownNameGivesStrongAndIsToldOncePerRun) {
  WriteProfile("[Options]\nEncryptionMethod=Secure (default)\n");
  WriteFileBytes(Path("a.txt"), "first");
  WriteFileBytes(Path("b.txt"), "second");
  const CliResult made =
      Cli({"encrypt", "--password-file", PasswordFile(std::string(kStrongPassphrase) + "\n"),
           "a.txt", "b.txt"});
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_THAT(made.ErrLines(),
              ElementsAre("quorvane-cli: a.txt: The profile names no known method (Secure "
                          "(default)); Strong is used.",
                          std::string("quorvane-cli: a.txt: ") + kEncrypted,
                          std::string("quorvane-cli: b.txt: ") + kEncrypted));
  EXPECT_EQ(MethodByte(Path("a.crp")), 5);
  EXPECT_EQ(MethodByte(Path("b.crp")), 5);
}

// The classic crypt's warning names its method and stands under -q too; a Strong crypt has none.
TEST_F(CliStrongByDefault, AClassicCryptSaysItProtectsNothingWithAndWithoutQuiet) {
  WriteFileBytes(Path("a.txt"), "a file");
  const std::string pw = PasswordFile("pw\n");
  for (const char* quiet : {"-q", "--no-wipe"}) {
    SCOPED_TRACE(quiet);
    const CliResult made =
        Cli({"encrypt", quiet, "-f", "-m", "quick", "--password-file", pw, "a.txt"});
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.ErrLines().front(),
              "quorvane-cli: a.txt: Quick does not protect the file: anyone who knows the format "
              "can read it (use -m Strong).");
  }
}

// Strong takes passphrases of up to 1024 bytes, from a file as typed; the classic limit of 32
// characters stays for Secure (CliOperations.PasswordsTheDialogWouldRefuseCreateNothing).
TEST_F(CliStrongByDefault, LongPassphrasesSealAndOpenAStrongCrypt) {
  std::string words;
  for (int i = 0; words.size() < 1100; ++i) words += "word" + std::to_string(i * 7919 % 1000) + " ";
  std::string kilobyte = words.substr(0, 1022) + "\xC3\xBC";  // 1024 bytes, the last a ü
  const struct {
    const char* what;
    std::string passphrase;
  } fits[] = {{"100 characters", words.substr(0, 100)}, {"1024 bytes", kilobyte}};
  const std::string data = SampleBytes(70000);
  for (const auto& c : fits) {
    SCOPED_TRACE(c.what);
    WriteFileBytes(Path("a.txt"), data);
    const std::string pw = PasswordFile(c.passphrase + "\n");
    const CliResult made = Cli({"encrypt", "-q", "-m", "strong", "--password-file", pw, "a.txt"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_THAT(made.err, IsEmpty());
    std::filesystem::remove(Path("a.txt"));
    // One byte short of the passphrase does not open it.
    const CliResult wrong = Cli(
        {"decrypt", "-q", "--password-file",
         PasswordFile(c.passphrase.substr(0, c.passphrase.size() - 1) + "\n", "short"), "a.crp"});
    EXPECT_THAT(wrong.MessagesAbout("a.crp"),
                ElementsAre("The password you gave for this file is incorrect."));
    const CliResult opened = Cli({"decrypt", "-q", "--password-file", pw, "a.crp"});
    ASSERT_EQ(opened.status, 0) << opened.err;
    EXPECT_TRUE(ReadFileBytes(Path("a.txt")) == data);
  }

  // 1025 bytes are refused before anything is made.
  WriteFileBytes(Path("b.txt"), data);
  const std::string tooLong =
      "Please enter no more than 1024 bytes (a character outside ASCII takes 2 to 4 of them).";
  const CliResult refused =
      Cli({"encrypt", "-m", "strong", "--password-file", PasswordFile(kilobyte + "x\n"), "b.txt"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_THAT(refused.MessagesAbout("b.txt"),
              ElementsAre(tooLong, "Cancelling Encryption Operation"));
  EXPECT_FALSE(FileExists(Path("b.crp")));
}

// zxcvbn's estimate: a warning on stderr for a passphrase of fewer than 10^8 guesses, which is
// used all the same (-q does not hide it); none for a strong one, and none on decryption.
TEST_F(CliStrongByDefault, AWeakPassphraseIsWarnedAboutAndUsed) {
  WriteFileBytes(Path("a.txt"), "a file");
  const std::string weak = PasswordFile("password1\n");
  const CliResult made = Cli({"encrypt", "-q", "-m", "strong", "--password-file", weak, "a.txt"});
  EXPECT_EQ(made.status, 0) << made.err;
  ASSERT_EQ(made.ErrLines().size(), 1u);
  EXPECT_THAT(made.ErrLines()[0],
              HasSubstr("quorvane-cli: a.txt: warning: this passphrase is weak: "
                        "it is built on a common word or name."));
  EXPECT_EQ(MethodByte(Path("a.crp")), 5);

  std::filesystem::remove(Path("a.txt"));
  const CliResult opened = Cli({"decrypt", "-q", "--password-file", weak, "a.crp"});
  EXPECT_EQ(opened.status, 0) << opened.err;
  EXPECT_THAT(opened.err, IsEmpty()) << "decryption never comments on a passphrase";

  const CliResult strong = Cli({"encrypt", "-q", "-m", "strong", "--password-file",
                                PasswordFile("Qm7#vR2k!xT9pL4w\n", "random"), "a.txt"});
  EXPECT_EQ(strong.status, 0) << strong.err;
  EXPECT_THAT(strong.err, IsEmpty());
}

}  // namespace
}  // namespace quorvane::test
