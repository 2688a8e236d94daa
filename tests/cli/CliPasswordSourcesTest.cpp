// Password files and descriptors: one line of at most 4096 bytes, and passwords a crypt can
// carry.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "CliFixture.h"

namespace quorvane::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using CliPasswordSources = CliTest;

const std::string kTooLongLine = ": its first line is longer than 4096 bytes";

TEST_F(CliPasswordSources, AFileLineOfMoreThan4096BytesIsRefused) {
  WriteFileBytes(Path("a.txt"), "data");
  const struct {
    const char* what;
    std::string file;  // the password file, or its contents
    const char* lastLine;
  } cases[] = {
      {"/dev/zero never ends a line", "/dev/zero", nullptr},
      {"4097 bytes", std::string(4097, 'p') + "\n", nullptr},
      // Read whole, then refused as a password: the line itself was not too long.
      {"4096 bytes", std::string(4096, 'p') + "\n", "Please enter no more than 32 characters."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = c.file[0] == '/' ? c.file : PasswordFile(c.file);
    const CliResult result = Cli({"encrypt", "--password-file", file, "a.txt"});
    EXPECT_EQ(result.status, 1);
    const std::vector<std::string> lines = result.MessagesAbout("a.txt");
    ASSERT_FALSE(lines.empty());
    if (c.lastLine) {
      EXPECT_THAT(lines, ElementsAre(c.lastLine, "Cancelling Encryption Operation"));
    } else {
      EXPECT_THAT(lines, ElementsAre("cannot read the password from " + file + kTooLongLine,
                                     "Cancelling Encryption Operation"));
    }
    EXPECT_FALSE(FileExists(Path("a.crp")));
  }
}

// A pipe that keeps its writer but never ends a line: the read stops after 4097 bytes.
TEST_F(CliPasswordSources, AnEndlessDescriptorEndsWithTheRefusal) {
  WriteFileBytes(Path("a.crp"), "not read");
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string endless(8192, 'z');
  ASSERT_EQ(write(fds[1], endless.data(), endless.size()), 8192);
  CliProcess process(Invocation({"decrypt", "--password-fd", std::to_string(fds[0]), "a.crp"}));
  close(fds[0]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (process.Running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const bool ended = !process.Running();
  if (!ended) kill(process.pid(), SIGKILL);
  const CliResult result = process.Wait();
  close(fds[1]);
  ASSERT_TRUE(ended) << "the read never ended";
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.MessagesAbout("a.crp"),
              ElementsAre("cannot read the password from descriptor " + std::to_string(fds[0]) +
                              kTooLongLine,
                          "Decryption Operation Cancelled."));
}

TEST_F(CliPasswordSources, APasswordTheHeaderCannotHoldIsRefusedWithTheReason) {
  WriteFileBytes(Path("a.txt"), "data");
  std::string emoji;  // 32 characters of four bytes each, none with a Windows-1252 form
  for (int i = 0; i < 32; ++i) emoji += std::string("\xF0\x9F\x98") + static_cast<char>(0x80 + i);
  const CliResult result = Cli({"encrypt", "--password-file", PasswordFile(emoji + "\n"), "a.txt"});
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.err, HasSubstr("This password cannot be recorded in a crypt: its characters "
                                    "take too many bytes."));
  EXPECT_FALSE(FileExists(Path("a.crp")));
}

}  // namespace
}  // namespace quorvane::test
