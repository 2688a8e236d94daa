// A crypt that records a path outside its own folder, decrypted by the built program.
#include <filesystem>

#include "CliFixture.h"
#include "support/CryptBytes.h"

namespace quorvane::test {
namespace {

using ::testing::ElementsAre;

// Each test starts with empty mail and home folders: the crypt goes in mail, and the recorded path
// points into home.
class CliRecordedPath : public CliTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(Path("mail"));
    std::filesystem::create_directory(Path("home"));
  }
  // The crypt records the given path, takes the password "pw" and holds "restored". The crypt's
  // name comes last, after any extra flags.
  CliResult DecryptRecording(const std::string& recorded, std::vector<std::string> flags) {
    WriteFileBytes(Path("mail/in.crp"), CryptFileBytes(recorded, "pw", "restored"));
    std::vector<std::string> args{"decrypt", "--password-file", PasswordFile("pw\n")};
    args.insert(args.end(), flags.begin(), flags.end());
    args.push_back("mail/in.crp");
    return Cli(args);
  }
};

// With no flags, the output lands beside the crypt as mail/.bashrc, and the recorded file keeps
// "mine".
TEST_F(CliRecordedPath, APathElsewhereGoesIntoTheCryptsFolderUnlessAskedFor) {
  const std::string recorded = Path("home/.bashrc");
  WriteFileBytes(recorded, "mine");

  const CliResult placed = DecryptRecording(recorded, {});
  EXPECT_EQ(placed.status, 0) << placed.err;
  EXPECT_THAT(
      placed.MessagesAbout("mail/in.crp"),
      ElementsAre("Restored file: " + Path("mail/.bashrc"), "Decryption Process Completed."));
  EXPECT_EQ(ReadFileBytes(Path("mail/.bashrc")), "restored");
  EXPECT_EQ(ReadFileBytes(recorded), "mine");

  // The recorded file is removed before the run that writes to it.
  std::filesystem::remove(recorded);
  const CliResult there = DecryptRecording(recorded, {"-q", "--to-recorded-path"});
  EXPECT_EQ(there.status, 0) << there.err;
  EXPECT_EQ(there.err, "") << "-q leaves out the path";
  EXPECT_EQ(ReadFileBytes(recorded), "restored");

  // Giving both -o and --to-recorded-path is a usage error, with exit status 2.
  const CliResult both = DecryptRecording(recorded, {"-o", "x", "--to-recorded-path"});
  EXPECT_EQ(both.status, 2) << "-o and --to-recorded-path exclude each other";
}

TEST_F(CliRecordedPath, TheFinalPathIsPrintedAsOneUnambiguousLine) {
  // The recorded name holds a newline and an escape byte. The message shows them as \x0A and \x1B,
  // while the file on disk takes the raw name.
  const CliResult result = DecryptRecording(Path("home/a\nb\x1B[2J"), {});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_THAT(result.MessagesAbout("mail/in.crp"),
              ElementsAre("Restored file: " + Path("mail/a\\x0Ab\\x1B[2J"),
                          "Decryption Process Completed."));
  EXPECT_EQ(ReadFileBytes(Path("mail/a\nb\x1B[2J")), "restored");
}

}  // namespace
}  // namespace quorvane::test
