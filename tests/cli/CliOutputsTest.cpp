// What the built program leaves on disk when it is killed, refused, limited or interrupted:
// never an incomplete file under an output's name, never a replaced file without --force.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "CliFixture.h"
#include "Unprivileged.h"

namespace quorvane::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Clock = std::chrono::steady_clock;

using CliOutputs = CliTest;

constexpr std::uint64_t kCrashFile = 32ull << 20;

// A large file that is quick to make: varied bytes at the start of every 64 KiB, holes between.
void MakeLargeFile(const std::string& fileName, std::uint64_t size) {
  const int fd = open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  const std::string stamp = SampleBytes(64, 7);
  for (std::uint64_t offset = 0; offset < size; offset += 64 << 10) {
    ASSERT_EQ(pwrite(fd, stamp.data(), stamp.size(), static_cast<off_t>(offset)), 64);
  }
  ASSERT_EQ(ftruncate(fd, static_cast<off_t>(size)), 0);
  close(fd);
}

// Everything in the folder but the password file, the profile folder and the temporaries.
std::vector<std::string> OtherFiles(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name == "pw" || name == "config" || name.find(".quorvane-partial-") != std::string::npos) {
      continue;
    }
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

void RemoveTemporaries(const std::string& folder) {
  for (const std::string& name : TemporariesIn(folder))
    std::filesystem::remove(folder + "/" + name);
}

// SIGKILL at a spread of moments over an encryption with wipe and a decryption with delete:
// after each kill, either the input is intact or the whole output is under its name, and never
// a part of one. A killed run may leave its temporary, which is all it may leave.
TEST_F(CliOutputs, AKillAtAnyMomentLeavesTheInputOrTheWholeOutput) {
  const std::string source = Path("big.bin");
  const std::string crypt = Path("big.crp");
  MakeLargeFile(source, kCrashFile);
  const std::string sourceBytes = ReadFileBytes(source);
  const std::string pw = PasswordFile("secret\n");

  // The crypt a whole run makes, and how long a whole run takes here.
  const auto start = Clock::now();
  EncryptOk({"--wipe", "big.bin"});
  const auto encryptTime = Clock::now() - start;
  const std::string cryptBytes = ReadFileBytes(crypt);
  const auto decryptStart = Clock::now();
  ASSERT_EQ(Cli({"decrypt", "-q", "--keep", "--password-file", pw, "big.crp"}).status, 0);
  const auto decryptTime = Clock::now() - decryptStart;
  ASSERT_TRUE(ReadFileBytes(source) == sourceBytes);

  struct Command {
    const char* name;
    std::vector<std::string> args;
    std::string input, inputBytes, output, outputBytes;
    Clock::duration time;
  };
  const Command commands[] = {
      {"encrypt --wipe",
       {"encrypt", "-q", "--wipe", "--password-file", pw, "big.bin"},
       source,
       sourceBytes,
       crypt,
       cryptBytes,
       encryptTime},
      {"decrypt --delete",
       {"decrypt", "-q", "--delete", "--password-file", pw, "big.crp"},
       crypt,
       cryptBytes,
       source,
       sourceBytes,
       decryptTime},
  };
  for (const Command& command : commands) {
    for (const double fraction : {0.02, 0.15, 0.35, 0.55, 0.75, 0.95}) {
      SCOPED_TRACE(std::string(command.name) + " killed at " + std::to_string(fraction));
      std::filesystem::remove(command.output);
      RemoveTemporaries(Folder());
      WriteFileBytes(command.input, command.inputBytes);

      CliProcess process(Invocation(command.args));
      const auto deadline =
          Clock::now() + std::chrono::duration_cast<Clock::duration>(command.time * fraction);
      while (process.Running() && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      kill(process.pid(), SIGKILL);
      process.Wait();

      const bool inputIntact =
          FileExists(command.input) && ReadFileBytes(command.input) == command.inputBytes;
      const bool outputThere = FileExists(command.output);
      if (outputThere) {
        EXPECT_TRUE(ReadFileBytes(command.output) == command.outputBytes)
            << "an incomplete file stands under " << command.output;
      }
      EXPECT_TRUE(inputIntact || outputThere) << "neither the input nor the output is whole";
      for (const std::string& name : OtherFiles(Folder())) {
        EXPECT_TRUE(Path(name) == source || Path(name) == crypt) << "a stray file: " << name;
      }
    }
  }
  RemoveTemporaries(Folder());
}

// A file under the output's name is replaced only with --force: without it, one line names it,
// nothing is written, and the status is 1.
TEST_F(CliOutputs, AnExistingOutputIsReplacedOnlyWithForce) {
  WriteFileBytes(Path("report.txt"), "first file");
  WriteFileBytes(Path("report.doc"), "second file");
  const std::string pw = PasswordFile("secret\n");
  EncryptOk({"--wipe", "report.txt"});
  const std::string firstCrypt = ReadFileBytes(Path("report.crp"));

  const CliResult refused = Cli({"encrypt", "-q", "--wipe", "--password-file", pw, "report.doc"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_THAT(refused.ErrLines(),
              ElementsAre("quorvane-cli: " + Path("report.crp") +
                          " already exists; not replaced (--force replaces it)"));
  EXPECT_TRUE(ReadFileBytes(Path("report.crp")) == firstCrypt);
  EXPECT_EQ(ReadFileBytes(Path("report.doc")), "second file");

  WriteFileBytes(Path("report.txt"), "edited since");
  const CliResult kept = Cli({"decrypt", "-q", "--password-file", pw, "report.crp"});
  EXPECT_EQ(kept.status, 1);
  EXPECT_THAT(kept.ErrLines(), ElementsAre("quorvane-cli: " + Path("report.txt") +
                                           " already exists; not replaced (--force replaces it)"));
  EXPECT_EQ(ReadFileBytes(Path("report.txt")), "edited since");
  EXPECT_TRUE(ReadFileBytes(Path("report.crp")) == firstCrypt);

  const CliResult forced = Cli({"decrypt", "-q", "--force", "--password-file", pw, "report.crp"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(ReadFileBytes(Path("report.txt")), "first file");
  EXPECT_FALSE(FileExists(Path("report.crp")));
  EXPECT_THAT(TemporariesIn(Folder()), IsEmpty());
}

// A crypt cut short gives back its part with the warning; the crypt stays even with --delete.
TEST_F(CliOutputs, ACutCryptIsKeptAndTheRunFails) {
  const std::string content = SampleBytes(100000);
  WriteFileBytes(Path("a.txt"), content);
  EncryptOk({"--wipe", "a.txt"});
  std::filesystem::resize_file(Path("a.crp"), std::filesystem::file_size(Path("a.crp")) - 5000);
  const std::string cut = ReadFileBytes(Path("a.crp"));

  const CliResult result =
      Cli({"decrypt", "--delete", "--password-file", PasswordFile("secret\n"), "a.crp"});
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.MessagesAbout("a.crp"),
              ElementsAre("WARNING: Decrypted file length does not match the length of the "
                          "original file stored in the encrypted header. The decrypted file may "
                          "have errors.",
                          "Restored file: " + Path("a.txt")));
  EXPECT_TRUE(ReadFileBytes(Path("a.crp")) == cut) << "the cut crypt was not kept";
  // The whole blocks before the cut come back as they were.
  const std::string restored = ReadFileBytes(Path("a.txt"));
  EXPECT_EQ(restored.size(), content.size() - 5000);
  EXPECT_TRUE(restored.substr(0, 5 * 16384) == content.substr(0, 5 * 16384));
}

// A write past the file-size limit (SIGXFSZ) fails as a file error, and the output is dropped.
TEST_F(CliOutputs, AWritePastTheFileSizeLimitIsAFileError) {
  const std::string content = SampleBytes(1 << 20);
  WriteFileBytes(Path("a.txt"), content);
  CliInvocation invocation =
      Invocation({"encrypt", "-q", "--wipe", "--password-file", PasswordFile("secret\n"), "a.txt"});
  invocation.fileSizeLimit = 256 << 10;
  const CliResult result = RunCliBinary(invocation);
  EXPECT_EQ(result.status, 1) << "the program did not survive the limit";
  EXPECT_THAT(result.MessagesAbout("a.txt"),
              ElementsAre("Disk full while accessing " + Path("a.crp") + ". (File too large)"));
  EXPECT_FALSE(FileExists(Path("a.crp")));
  EXPECT_THAT(TemporariesIn(Folder()), IsEmpty());
  EXPECT_TRUE(ReadFileBytes(Path("a.txt")) == content);
}

// The core-dump limit of a running process, from /proc.
std::string CoreLimitOf(pid_t pid) {
  std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
  std::string line;
  while (std::getline(limits, line)) {
    if (line.rfind("Max core file size", 0) == 0) return line;
  }
  return {};
}

// Ctrl-\ (SIGQUIT) cancels like Ctrl-C; it leaves no core file (core dumps are off from the
// start: memory holds the password).
TEST_F(CliOutputs, SigquitCancelsAndNoCoreIsWritten) {
  MakeLargeFile(Path("big.bin"), 128ull << 20);
  const std::string sourceBytes = ReadFileBytes(Path("big.bin"));
  CliProcess process(
      Invocation({"encrypt", "--wipe", "--password-file", PasswordFile("secret\n"), "big.bin"}));
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  auto growing = [&] {
    for (const std::string& name : TemporariesIn(Folder())) {
      struct stat st {};
      if (stat(Path(name).c_str(), &st) == 0 && st.st_size > (1 << 20)) return true;
    }
    return false;
  };
  while (process.Running() && !growing() && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_TRUE(process.Running()) << "the run ended before it could be interrupted";
  EXPECT_THAT(CoreLimitOf(process.pid()), ::testing::MatchesRegex("Max core file size +0 +0 .*"));
  kill(process.pid(), SIGQUIT);
  const CliResult result = process.Wait();

  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.MessagesAbout("big.bin"), ElementsAre("Cancelling Encryption"));
  EXPECT_FALSE(FileExists(Path("big.crp")));
  EXPECT_THAT(TemporariesIn(Folder()), IsEmpty());
  EXPECT_TRUE(ReadFileBytes(Path("big.bin")) == sourceBytes);
  EXPECT_THAT(OtherFiles(Folder()), ElementsAre("big.bin")) << "a core file was written";
}

// In a folder that may be written and entered but not read (mode 0300), the folder sync cannot
// open the folder; the run still completes. Run as an unprivileged user, whom the mode binds.
TEST_F(CliOutputs, AFolderThatCannotBeReadDoesNotFailACompletedRun) {
  const Unprivileged who = UnprivilegedUser();
  ASSERT_EQ(chmod(Folder().c_str(), 0755), 0);
  const std::string box = Path("box");
  std::filesystem::create_directory(box);
  const std::string pw = Path("pw");
  WriteFileBytes(pw, "secret\n");
  WriteFileBytes(box + "/a.txt", "private words");
  ASSERT_EQ(chmod(pw.c_str(), 0644), 0);
  ASSERT_EQ(chmod((box + "/a.txt").c_str(), 0644), 0);
  if (who.switched) {
    ASSERT_EQ(chown(box.c_str(), who.user, who.group), 0);
    ASSERT_EQ(chown((box + "/a.txt").c_str(), who.user, who.group), 0);
  }
  ASSERT_EQ(chmod(box.c_str(), 0300), 0);
  const auto run = [&](std::vector<std::string> args) {
    CliInvocation invocation = Invocation(std::move(args));
    RunAsUnprivileged(invocation, Folder());
    return RunCliBinary(invocation);
  };

  const CliResult encrypt = run({"encrypt", "-q", "--wipe", "--password-file", pw, box + "/a.txt"});
  EXPECT_EQ(encrypt.status, 0) << encrypt.err;
  const CliResult decrypt =
      run({"decrypt", "-q", "--delete", "--password-file", pw, box + "/a.crp"});
  EXPECT_EQ(decrypt.status, 0) << decrypt.err;
  ASSERT_EQ(chmod(box.c_str(), 0700), 0);
  EXPECT_EQ(ReadFileBytes(box + "/a.txt"), "private words");
  EXPECT_FALSE(FileExists(box + "/a.crp"));
}

}  // namespace
}  // namespace quorvane::test
