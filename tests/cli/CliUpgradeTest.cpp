// upgrade through the built program: classic crypts become Strong crypts, and a kill in the
// middle leaves the classic crypt as it was.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "CliFixture.h"

namespace quorvane::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using CliUpgrade = CliTest;

// The old password file holds "secret", the password the upgrade expects to open the crypts that
// EncryptOk made; the new one is given in its own file, so neither has to be typed.
TEST_F(CliUpgrade, ClassicCryptsBecomeStrongAndDecryptWithTheNewPassword) {
  // 5 × 65536 + 333 = 328013 bytes: the length is not a multiple of 65536, so the upgraded crypt
  // must carry a short tail as well as whole 65536-byte runs.
  const std::string data = SampleBytes(5 * 65536 + 333);
  WriteFileBytes(Path("a.txt"), data);
  WriteFileBytes(Path("b.txt"), SampleBytes(10, 2));
  EncryptOk({"-m", "maximum", "a.txt", "b.txt"});
  const std::string oldPassword = PasswordFile("secret\n", "old");
  const std::string newPassword = PasswordFile("Better horse staple\n", "new");
  // Without the plaintext, the comparison at the end can pass only if the decrypt of the upgraded
  // crypt writes a.txt again.
  ASSERT_EQ(unlink(Path("a.txt").c_str()), 0);

  const CliResult upgraded = Cli({"upgrade", "--password-file", oldPassword, "--new-password-file",
                                  newPassword, "a.crp", "b.crp"});
  EXPECT_EQ(upgraded.status, 0) << upgraded.err;
  // One completion line for each crypt, in the order the crypts were named on the command line.
  EXPECT_THAT(upgraded.ErrLines(), ElementsAre("quorvane-cli: a.crp: Upgrade Process Completed.",
                                               "quorvane-cli: b.crp: Upgrade Process Completed."));
  // Both crypts read back the same method byte after the upgrade, whatever method they were made
  // with.
  EXPECT_EQ(MethodByte(Path("a.crp")), 5);
  EXPECT_EQ(MethodByte(Path("b.crp")), 5);
  // A finished upgrade leaves none of its temporaries beside the crypts.
  EXPECT_THAT(TemporariesIn(Folder()), IsEmpty());

  // Already Strong now: refused, and the old password no longer opens it.
  const CliResult again =
      Cli({"upgrade", "--password-file", oldPassword, "--new-password-file", newPassword, "a.crp"});
  // A refused crypt gives status 1, not the 2 that usage errors give.
  EXPECT_EQ(again.status, 1);
  EXPECT_THAT(again.MessagesAbout("a.crp"), ElementsAre("This crypt is already Strong."));

  const CliResult decrypted = Cli({"decrypt", "-q", "--password-file", newPassword, "a.crp"});
  EXPECT_EQ(decrypted.status, 0) << decrypted.err;
  EXPECT_EQ(ReadFileBytes(Path("a.txt")), data);
}

// One descriptor is read for both passwords, the old one first: "secret" opens the crypt and
// "fresh plum harbour" becomes its new password.
TEST_F(CliUpgrade, BothPasswordsCanComeFromOneDescriptor) {
  WriteFileBytes(Path("a.txt"), SampleBytes(1000));
  EncryptOk({"a.txt"});
  const CliResult upgraded =
      Cli({"upgrade", "-q", "--password-fd", "3", "--new-password-fd", "3", "a.crp"},
          std::string("secret\nfresh plum harbour\n"));
  EXPECT_EQ(upgraded.status, 0) << upgraded.err;
  // With -q a successful upgrade writes nothing to standard error.
  EXPECT_THAT(upgraded.err, IsEmpty());
  // a.txt was not removed here, so -f is passed and the check relies on the decrypt writing the
  // same bytes over it.
  const CliResult opened = Cli(
      {"decrypt", "-q", "-f", "--password-file", PasswordFile("fresh plum harbour\n"), "a.crp"});
  EXPECT_EQ(opened.status, 0) << opened.err;
  EXPECT_EQ(ReadFileBytes(Path("a.txt")), SampleBytes(1000));
}

TEST_F(CliUpgrade, RefusedUpgradesLeaveTheCryptAndSayWhy) {
  WriteFileBytes(Path("a.txt"), SampleBytes(1000));
  EncryptOk({"a.txt"});
  WriteFileBytes(Path("t.txt"), SampleBytes(1000));
  // --yes answers the Trashed warning, which would otherwise be asked.
  EncryptOk({"-m", "trashed", "--yes", "t.txt"});
  const std::string before = ReadFileBytes(Path("a.crp"));
  const std::string newPassword = PasswordFile("fresh\n", "new");

  // Each crypt fails for its own reason: a.crp on the wrong password, and t.crp on its method,
  // before any password matters.
  const CliResult wrong = Cli({"upgrade", "--password-file", PasswordFile("wrong\n"),
                               "--new-password-file", newPassword, "a.crp", "t.crp"});
  EXPECT_EQ(wrong.status, 1);
  EXPECT_THAT(wrong.ErrLines(),
              ElementsAre("quorvane-cli: a.crp: The password you gave for this file is incorrect.",
                          "quorvane-cli: t.crp: This file was encrypted using the 'Trashed' "
                          "method and cannot be upgraded."));
  // A refused upgrade leaves the crypt byte for byte as it was.
  EXPECT_EQ(ReadFileBytes(Path("a.crp")), before);

  // No terminal for the new password: the flags that give it are named.
  const CliResult noTerminal =
      Cli({"upgrade", "--password-file", PasswordFile("secret\n"), "a.crp"});
  // Without a terminal and without a new password flag, the failure is a per-file refusal with
  // status 1, not a usage error.
  EXPECT_EQ(noTerminal.status, 1);
  EXPECT_THAT(noTerminal.MessagesAbout("a.crp"),
              ElementsAre("no terminal to ask for the password on; use --new-password-file or "
                          "--new-password-fd",
                          "Upgrade Cancelled."));
  EXPECT_EQ(ReadFileBytes(Path("a.crp")), before);
}

// A classic crypt large enough that the program is still writing the new crypt when a signal
// reaches it, in /dev/shm, and an upgrade of it stopped by the signal once the new crypt's
// temporary holds a few chunks.
class CliUpgradeStopped : public CliTest {
 protected:
  // 256 blocks of 1 MiB, each with its first byte set to the block's index, so that no two blocks
  // are alike: a 256 MiB plaintext. It is removed once encrypted, and only the classic crypt stays
  // in /dev/shm.
  void SetUp() override {
    const std::string original = m_shm / "big.bin";
    std::string block = SampleBytes(1 << 20);
    std::FILE* file = std::fopen(original.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    for (int i = 0; i < 256; ++i) {
      block[0] = static_cast<char>(i);
      ASSERT_EQ(std::fwrite(block.data(), 1, block.size(), file), block.size());
    }
    std::fclose(file);
    EncryptOk({"-m", "quick", "-o", Crypt(), original});
    std::filesystem::remove(original);
    m_before = ReadFileBytes(Crypt());
  }

  std::string Crypt() const { return m_shm / "big.crp"; }

  // Starts the upgrade and sends the signal once the new crypt is partly written; the result.
  CliResult UpgradeStoppedBy(int signal) {
    CliProcess upgrade(
        Invocation({"upgrade", "-q", "--password-file", PasswordFile("secret\n"),
                    "--new-password-file", PasswordFile("fresh\n", "new"), Crypt()}));
    // The temporary's name is not known in advance, so the folder is listed on each pass. If the
    // temporary goes away between the listing and file_size, error is set and the loop goes on.
    std::uintmax_t written = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (upgrade.Running() && std::chrono::steady_clock::now() < deadline) {
      const std::vector<std::string> temporaries = TemporariesIn(m_shm.Path());
      std::error_code error;
      if (!temporaries.empty()) written = std::filesystem::file_size(m_shm / temporaries[0], error);
      // 4u << 20 is 4194304 bytes, so 4 MiB of the new crypt are on disk before the signal.
      if (!error && written >= (4u << 20)) break;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_TRUE(upgrade.Running()) << "the upgrade ended before the signal";
    EXPECT_EQ(kill(upgrade.pid(), signal), 0);
    // Compared with the classic crypt's size, so that a signal sent after the copy was nearly done
    // is reported.
    EXPECT_LT(written, m_before.size()) << "stopped after the new crypt was complete";
    return upgrade.Wait();
  }

  void ExpectClassicCryptIntact() const {
    EXPECT_TRUE(ReadFileBytes(Crypt()) == m_before) << "the classic crypt was changed";
    // The crypt made with -m quick in SetUp carries method byte 1, and the upgrade must not have
    // rewritten it.
    EXPECT_EQ(MethodByte(Crypt()), 1);
  }

  TempDir m_shm{"/dev/shm"};
  std::string m_before;
};

TEST_F(CliUpgradeStopped, AKillInTheMiddleLeavesTheClassicCryptIntact) {
  // SIGKILL cannot be caught, so the status is 128 + 9 = 137 and the program gets no chance to
  // remove its temporary.
  EXPECT_EQ(UpgradeStoppedBy(SIGKILL).status, 128 + SIGKILL);
  ExpectClassicCryptIntact();
  // What the kill left is the temporary alone, recognisable by its name.
  EXPECT_EQ(TemporariesIn(m_shm.Path()).size(), 1u);
}

TEST_F(CliUpgradeStopped, CtrlCCancelsAndTakesTheTemporaryAway) {
  // SIGINT is handled: the program cancels with status 1 and removes the temporary itself.
  const CliResult result = UpgradeStoppedBy(SIGINT);
  EXPECT_EQ(result.status, 1);
  ExpectClassicCryptIntact();
  EXPECT_THAT(TemporariesIn(m_shm.Path()), IsEmpty());
}

}  // namespace
}  // namespace quorvane::test
