// The built program with folders: one crypt per folder, restored whole, and through tar pipes.
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "CliFixture.h"
#include "support/FolderTrees.h"

namespace quorvane::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr char kPassphrase[] = "kestrel-quiet-harbour-41\n";

class CliFolders : public CliTest {
 protected:
  // The program's command line for the shell, run in the test's folder with its profile.
  std::string ShellCli(const std::string& args) const {
    return "(cd " + ShellQuoted(Folder()) + " && XDG_CONFIG_HOME=" + ShellQuoted(Path("config")) +
           " " + ShellQuoted(QUORVANE_CLI_BINARY) + " " + args + ")";
  }
};

// A folder becomes FOLDER.crp beside it and comes back byte for byte, with its modes, times and
// links, from the crypt and through `decrypt -o - | tar x`; a tar stream sealed from standard
// input comes back the same way.
TEST_F(CliFolders, AFolderRoundTripsThroughTheCryptAndThroughTar) {
  MakeSampleTree(Path("Tax papers"), 70 * 1024 * 1024);
  const std::string listing = TreeListing(Path("Tax papers"));
  const std::string pw = PasswordFile(kPassphrase);

  const CliResult sealed =
      Cli({"encrypt", "-q", "-m", "Strong", "--password-file", pw, "Tax papers"});
  ASSERT_EQ(sealed.status, 0) << sealed.err;
  EXPECT_EQ(sealed.err, "");
  EXPECT_EQ(ReadFileBytes(Path("Tax papers.crp")).substr(18, 1), "\x02") << "the stream form";
  EXPECT_EQ(TreeListing(Path("Tax papers")), listing) << "the original is kept";
  std::filesystem::rename(Path("Tax papers"), Path("original"));

  const CliResult restored =
      Cli({"decrypt", "-q", "--keep", "--password-file", pw, "Tax papers.crp"});
  ASSERT_EQ(restored.status, 0) << restored.err;
  EXPECT_EQ(TreeListing(Path("Tax papers")), listing);

  std::filesystem::create_directory(Path("untarred"));
  ASSERT_EQ(RunShell(ShellCli("decrypt -q --keep -o - --password-file pw 'Tax papers.crp'") +
                     " | tar -xf - -C " + ShellQuoted(Path("untarred"))),
            0);
  EXPECT_EQ(TreeListing(Path("untarred/Tax papers")), listing);

  ASSERT_EQ(RunShell("cd " + ShellQuoted(Path("original")) + " && tar --format=pax -cf - . | " +
                     ShellCli("encrypt -q -m Strong --password-file pw -o piped.crp -")),
            0);
  std::filesystem::create_directory(Path("piped"));
  ASSERT_EQ(RunShell(ShellCli("decrypt -q --keep -o - --password-file pw piped.crp") +
                     " | tar -xf - -C " + ShellQuoted(Path("piped"))),
            0);
  EXPECT_EQ(TreeListing(Path("piped")), listing);
}

TEST_F(CliFolders, RefusesWhatWouldMixOrLoseFolders) {
  MakeSampleTree(Path("box"), 100);
  const std::string pw = PasswordFile(kPassphrase);

  const CliResult classic = Cli({"encrypt", "-m", "Secure", "--password-file", pw, "box"});
  EXPECT_EQ(classic.status, 1);
  EXPECT_THAT(classic.MessagesAbout("box"),
              ElementsAre("Only the Strong method holds folders: choose Strong to encrypt a "
                          "folder."));
  EXPECT_FALSE(FileExists(Path("box.crp")));

  const CliResult inside =
      Cli({"encrypt", "-m", "Strong", "--password-file", pw, "-o", "box/docs/box.crp", "box"});
  EXPECT_EQ(inside.status, 1);
  EXPECT_THAT(inside.MessagesAbout("box"),
              ElementsAre("The crypt of a folder cannot be made inside that folder. Process "
                          "aborted."));
  EXPECT_FALSE(FileExists(Path("box/docs/box.crp")));

  // A folder standing under the restored folder's name is never merged into or replaced, not
  // even with --force.
  ASSERT_EQ(Cli({"encrypt", "-q", "-m", "Strong", "--password-file", pw, "box"}).status, 0);
  const std::string standing = TreeListing(Path("box"));
  for (const std::vector<std::string>& extra :
       {std::vector<std::string>{}, std::vector<std::string>{"--force"}}) {
    std::vector<std::string> args = {"decrypt", "--keep", "--password-file", pw};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back("box.crp");
    const CliResult refused = Cli(args);
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.MessagesAbout("box.crp"),
                ElementsAre("not decrypted: " + Path("box") +
                            " already exists, and a restored folder is never merged into or put "
                            "in place of anything (-o names another folder)"));
    EXPECT_EQ(TreeListing(Path("box")), standing);
    EXPECT_THAT(TemporariesIn(Folder()), IsEmpty());
  }
  const CliResult renamed =
      Cli({"decrypt", "--keep", "--password-file", pw, "-o", "box again", "box.crp"});
  EXPECT_EQ(renamed.status, 0) << renamed.err;
  EXPECT_THAT(renamed.MessagesAbout("box.crp"), ElementsAre("Restored folder: " + Path("box again"),
                                                            "Decryption Process Completed."));
  EXPECT_EQ(TreeListing(Path("box again")), standing);
}

// check counts what the folder holds with the password alone; stats say it is a folder without
// one; upgrade leaves it as it is, already Strong.
TEST_F(CliFolders, CheckStatsAndUpgradeKnowAFolderCrypt) {
  MakeSampleTree(Path("box"), 100);
  const std::string pw = PasswordFile(kPassphrase);
  ASSERT_EQ(Cli({"encrypt", "-q", "-m", "Strong", "--password-file", pw, "box"}).status, 0);
  const std::string crypt = ReadFileBytes(Path("box.crp"));

  const CliResult checked = Cli({"check", "--password-file", pw, "box.crp"});
  EXPECT_EQ(checked.status, 0) << checked.err;
  EXPECT_THAT(checked.MessagesAbout("box.crp"),
              ElementsAre("The crypt holds the folder box (files: 6, folders: 5, links: 2).",
                          "The password you gave for this file is correct."));
  const CliResult stats = Cli({"stats", "--json", "box.crp"});
  EXPECT_THAT(stats.out, ::testing::HasSubstr("\"contents\": \"folder\""));
  const CliResult upgrade = Cli({"upgrade", "--password-file", pw, "box.crp"});
  EXPECT_EQ(upgrade.status, 1);
  EXPECT_THAT(upgrade.MessagesAbout("box.crp"), ElementsAre("This crypt is already Strong."));
  EXPECT_EQ(ReadFileBytes(Path("box.crp")), crypt);
}

// A signal that ends the program while it restores a folder takes the temporary folder with it:
// SIGTERM cancels the run (status 1), SIGUSR1 ends it as its default action would.
TEST_F(CliFolders, NoEndingSignalLeavesATemporaryFolder) {
  constexpr off_t kBigBytes = 64 << 20;
  MakeSampleTree(Path("box"), kBigBytes);
  const std::string pw = PasswordFile(kPassphrase);
  ASSERT_EQ(Cli({"encrypt", "-q", "-m", "Strong", "--password-file", pw, "box"}).status, 0);
  std::filesystem::rename(Path("box"), Path("original"));

  for (const auto& [signal, status] : {std::pair{SIGTERM, 1}, std::pair{SIGUSR1, 128 + SIGUSR1}}) {
    SCOPED_TRACE(strsignal(signal));
    CliProcess cli(Invocation({"decrypt", "--keep", "-q", "--password-file", pw, "box.crp"}));
    // Caught in the first half of the big file, the first entry: the rest of the folder is yet
    // to come, and the program is held still while the signal is sent.
    bool restoring = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!restoring && cli.Running() && std::chrono::steady_clock::now() < deadline) {
      for (const std::string& temporary : TemporariesIn(Folder())) {
        struct stat st {};
        restoring =
            stat(Path(temporary + "/big.bin").c_str(), &st) == 0 && st.st_size < kBigBytes / 2;
      }
      if (!restoring) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ASSERT_TRUE(restoring) << "the restore was not seen writing its big file";
    kill(cli.pid(), SIGSTOP);
    kill(cli.pid(), signal);
    kill(cli.pid(), SIGCONT);
    const CliResult result = cli.Wait();

    EXPECT_EQ(result.status, status) << result.err;
    EXPECT_THAT(TemporariesIn(Folder()), IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(Path("box"))) << "no folder under the final name";
  }
}

}  // namespace
}  // namespace quorvane::test
