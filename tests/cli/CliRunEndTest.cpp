// The end of a run through the built program: the run's guard knows every format, a folder that
// refuses the output says so, and every signal that ends the program takes its temporary with
// it.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "CliFixture.h"
#include "Unprivileged.h"
#include "format/CryptHeader.h"
#include "format/PasswordSignature.h"
#include "format/StrongFormat.h"
#include "ops/AppState.h"
#include "ops/Commands.h"
#include "support/ScriptedDesktop.h"
#include "support/StrongParameters.h"

namespace quorvane::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class CliRunEnd : public CliTest {
 protected:
  void SetUp() override { SetNewCryptLimits(strong::Limits{1, 64}); }
  void TearDown() override { SetNewCryptLimits(std::nullopt); }

  // A Strong crypt of original, made in this process (with small derivation limits).
  void MakeStrongCrypt(const std::string& original, const std::string& crypt) const {
    AppState maker;
    maker.options.EncryptionMethod = "Strong";
    maker.options.AlwaysShowStats = 0;
    ScriptedDesktop quiet;
    quiet.AnswerEncryptNames(FileNames{original, crypt});
    quiet.AnswerEncryptPassword("secret");
    ASSERT_EQ(OnFileEncrypt(maker, quiet, ""), Outcome::Completed);
  }
};

// Two Strong crypts of one original: the second would replace the file the first gave back,
// whose crypt is gone by then. Refused as the classic crypts' guard refuses it, with --force too.
TEST_F(CliRunEnd, TwoStrongCryptsOfOneOriginalRestoreOnlyTheFirst) {
  const std::string report = Path("report.txt");
  WriteFileBytes(report, "Monday's report");
  MakeStrongCrypt(report, Path("report-mon.crp"));
  WriteFileBytes(report, "Tuesday's report");
  MakeStrongCrypt(report, Path("report-tue.crp"));
  std::filesystem::remove(report);

  const CliResult result = Cli({"decrypt", "--force", "-q", "--password-file",
                                PasswordFile("secret\n"), "report-mon.crp", "report-tue.crp"});

  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(
      result.MessagesAbout("report-tue.crp"),
      ElementsAre("not decrypted: " + report + " is the file of an earlier crypt of this run"));
  EXPECT_EQ(ReadFileBytes(report), "Monday's report");
  EXPECT_FALSE(FileExists(Path("report-mon.crp")));
  EXPECT_TRUE(FileExists(Path("report-tue.crp"))) << "the crypt not decrypted stays";
}

// A crypt whose file is another crypt of the run, still to come, would overwrite it before its
// turn: refused, and the later crypt is decrypted in its turn.
TEST_F(CliRunEnd, ACryptWhoseFileIsALaterCryptOfTheRunIsRefused) {
  WriteFileBytes(Path("later.crp"), "stands for a while under a crypt's name");
  MakeStrongCrypt(Path("later.crp"), Path("first.crp"));
  WriteFileBytes(Path("other.txt"), "the later crypt's file");
  EncryptOk({"-m", "Secure", "-o", "later.crp", "--force", "other.txt"});
  std::filesystem::remove(Path("other.txt"));

  const CliResult result = Cli({"decrypt", "--force", "-q", "--password-file",
                                PasswordFile("secret\n"), "first.crp", "later.crp"});

  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.MessagesAbout("first.crp"),
              ElementsAre("not decrypted: " + Path("later.crp") +
                          " is a crypt of this run that is still to be decrypted"));
  EXPECT_EQ(ReadFileBytes(Path("other.txt")), "the later crypt's file");
  EXPECT_TRUE(FileExists(Path("first.crp")));
  EXPECT_FALSE(FileExists(Path("later.crp")));
}

// An output is made beside its name and renamed onto it, so replacing a file in a folder where
// the user may not make files fails: the message says which folder and why. Run as an
// unprivileged user, whom the folder's mode binds.
TEST_F(CliRunEnd, AFolderThatRefusesNewFilesIsNamedWithTheReason) {
  const Unprivileged who = UnprivilegedUser();
  ASSERT_EQ(chmod(Folder().c_str(), 0755), 0);
  const std::string box = Path("box");
  std::filesystem::create_directory(box);
  WriteFileBytes(box + "/a.crp", "an older crypt");
  WriteFileBytes(Path("a.txt"), "words");
  const std::string pw = PasswordFile("secret\n");
  for (const std::string& file : {box + "/a.crp", Path("a.txt"), pw}) {
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    if (who.switched) {
      ASSERT_EQ(chown(file.c_str(), who.user, who.group), 0);
    }
  }
  // root's own: nobody makes no file
  ASSERT_EQ(chmod(box.c_str(), who.switched ? 0755 : 0555), 0);
  CliInvocation invocation = Invocation({"encrypt", "-m", "Secure", "--force", "-o", box + "/a.crp",
                                         "--password-file", pw, Path("a.txt")});
  RunAsUnprivileged(invocation, Folder());

  const CliResult result = RunCliBinary(invocation);
  ASSERT_EQ(chmod(box.c_str(), 0755), 0);

  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.MessagesAbout(Path("a.txt")),
              ElementsAre("Cannot create encrypted file. Process aborted. Access to " + box +
                          " was denied."));
  EXPECT_EQ(ReadFileBytes(box + "/a.crp"), "an older crypt");
}

// A wipe asked for where the folder will not let the original go (a read-only folder) leaves the
// original as it was, not a file of zeros under its name: a single file, and a folder with a
// read-only folder inside. Run as nobody when the tests run as root, whom no folder refuses.
TEST_F(CliRunEnd, AnOriginalItsFolderWillNotLetGoIsNeitherWipedNorDeleted) {
  const Unprivileged who = UnprivilegedUser();
  ASSERT_EQ(chmod(Folder().c_str(), 0755), 0);
  const std::string work = Path("work");
  const std::string pw = PasswordFile("kestrel-quiet-harbour-41\n");
  std::filesystem::create_directories(work + "/single");
  std::filesystem::create_directories(work + "/tree/locked");
  WriteFileBytes(work + "/single/report.txt", "the report");
  WriteFileBytes(work + "/tree/locked/notes.txt", "the notes");
  WriteFileBytes(work + "/tree/open.txt", "open");
  if (who.switched) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Folder())) {
      ASSERT_EQ(lchown(entry.path().c_str(), who.user, who.group), 0);
    }
  }
  ASSERT_EQ(chmod(pw.c_str(), 0644), 0);
  ASSERT_EQ(chmod((work + "/single").c_str(), 0555), 0);
  ASSERT_EQ(chmod((work + "/tree/locked").c_str(), 0555), 0);

  const struct {
    std::string original, crypt;
    std::vector<std::string> messages;
  } cases[] = {
      {work + "/single/report.txt",
       work + "/report.crp",
       {work + "/single/report.txt cannot be deleted: its folder does not allow it. It was "
               "neither wiped nor deleted, and the encrypted file was kept."}},
      {work + "/tree",
       work + "/tree.crp",
       {work + "/tree was kept: the folders that hold these entries do not allow them to be "
               "deleted. Nothing was wiped or deleted:",
        work + "/tree/locked/notes.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.original);
    CliInvocation invocation = Invocation({"encrypt", "-q", "-m", "Strong", "--wipe", "-o", c.crypt,
                                           "--password-file", pw, c.original});
    RunAsUnprivileged(invocation, Folder());
    const CliResult result = RunCliBinary(invocation);
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_EQ(result.MessagesAbout(c.original), c.messages);
    EXPECT_TRUE(FileExists(c.crypt));
  }
  EXPECT_EQ(ReadFileBytes(work + "/single/report.txt"), "the report");
  EXPECT_EQ(ReadFileBytes(work + "/tree/locked/notes.txt"), "the notes");
  EXPECT_EQ(ReadFileBytes(work + "/tree/open.txt"), "open");
  ASSERT_EQ(chmod((work + "/single").c_str(), 0755), 0);
  ASSERT_EQ(chmod((work + "/tree/locked").c_str(), 0755), 0);
}

// Every catchable signal whose default action ends the program, sent while a decryption writes
// its output, leaves no temporary: those of the terminal cancel the run, the others remove it
// on the way out.
TEST_F(CliRunEnd, NoSignalThatEndsTheProgramLeavesATemporary) {
  // A Quick crypt of 64 MiB of zeros, whose body is zeros too: made as a sparse file at once.
  const std::uint64_t length = std::uint64_t{64} << 20;
  const std::string crypt = Path("big.crp");
  const std::string name = Path("big.bin");
  WriteFileBytes(crypt, *BuildCryptHeader(name, static_cast<std::uint32_t>(length),
                                          MakePasswordSignature("secret"), "Quick"));
  ASSERT_EQ(truncate(crypt.c_str(), static_cast<off_t>(17 + 6 + name.size() + length)), 0);
  const std::string pw = PasswordFile("secret\n");

  const struct {
    int signal;
    bool cancels;  // the terminal's signals cancel: the program ends with status 1
  } signals[] = {{SIGHUP, true},   {SIGINT, true},   {SIGQUIT, true},  {SIGTERM, true},
                 {SIGUSR1, false}, {SIGUSR2, false}, {SIGALRM, false}, {SIGVTALRM, false},
                 {SIGPROF, false}, {SIGXCPU, false}};
  for (const auto& s : signals) {
    SCOPED_TRACE(strsignal(s.signal));
    CliProcess cli(Invocation({"decrypt", "--keep", "-q", "--password-file", pw, "big.crp"}));
    // Caught writing: the temporary is there, then the program is held still while the signal
    // is sent, so it arrives in the middle of the run.
    bool writing = false;
    for (int i = 0; i < 20000 && !writing && cli.Running(); ++i) {
      writing = !TemporariesIn(Folder()).empty();
      if (!writing) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ASSERT_TRUE(writing) << "the decryption ended before it was seen writing";
    kill(cli.pid(), SIGSTOP);
    kill(cli.pid(), s.signal);
    kill(cli.pid(), SIGCONT);
    const CliResult result = cli.Wait();

    EXPECT_EQ(result.status, s.cancels ? 1 : 128 + s.signal) << result.err;
    EXPECT_THAT(TemporariesIn(Folder()), IsEmpty());
    EXPECT_FALSE(FileExists(name)) << "no incomplete file under the final name";
  }
}

// The resident memory of a running process, in MiB (0 when it cannot be read).
std::uint64_t ResidentMiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stoull(line.substr(6)) / 1024;
  }
  return 0;
}

// A crypt that asks for a costly key derivation is opened only with --allow-costly-crypt, and
// Ctrl-C during that derivation ends the run without waiting for it.
TEST_F(CliRunEnd, ACostlyCryptNeedsLeaveAndCtrlCEndsItsDerivation) {
  WriteFileBytes(Path("c.txt"), "words");
  MakeStrongCrypt(Path("c.txt"), Path("c.crp"));
  std::string bytes = ReadFileBytes(Path("c.crp"));
  bytes[strong::kPassesOffset] = 16;  // over 1 GiB, the most a header may ask
  const std::uint32_t gib = 1024 * 1024;
  for (int i = 0; i < 4; ++i) {
    bytes[strong::kMemoryOffset + static_cast<std::size_t>(i)] = static_cast<char>(gib >> (8 * i));
  }
  WriteFileBytes(Path("c.crp"), bytes);
  const std::string pw = PasswordFile("secret\n");

  const CliResult refused = Cli({"decrypt", "--password-file", pw, "c.crp"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_THAT(refused.MessagesAbout("c.crp"),
              ElementsAre("this crypt asks for a costly key derivation (about 28 seconds and 1024 "
                          "MiB of memory for each password tried); not opened "
                          "(--allow-costly-crypt opens it)"));

  CliProcess cli(Invocation({"decrypt", "--allow-costly-crypt", "--password-file", pw, "c.crp"}));
  // The derivation is under way once its memory is taken.
  bool deriving = false;
  for (int i = 0; i < 1000 && !deriving && cli.Running(); ++i) {
    deriving = ResidentMiB(cli.pid()) >= 128;
    if (!deriving) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(deriving) << "the derivation was never seen taking its memory";
  const auto sent = std::chrono::steady_clock::now();
  kill(cli.pid(), SIGINT);
  const CliResult result = cli.Wait();
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - sent);
  std::printf("Ctrl-C during a 16 x 1 GiB derivation: the run ended %lld ms later\n",
              static_cast<long long>(took.count()));
  RecordProperty("ctrl_c_during_derivation_ms", static_cast<int>(took.count()));
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.MessagesAbout("c.crp"), ElementsAre("Cancelling Decryption."));
  EXPECT_FALSE(FileExists(Path("c.txt.quorvane"))) << "nothing written";
}

}  // namespace
}  // namespace quorvane::test
