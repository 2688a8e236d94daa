/*
 * Exercises the Upgrade command, which turns a Quick, Secure or Maximum crypt into a Strong crypt
 * of the same original under a new password, in place under the same name. UpgradeOperation queues
 * the old and new password answers before calling OnFileUpgrade. ExpectUnchanged checks that a
 * refusal or cancel leaves the crypt byte for byte, with no temporary and no open handle. Tests
 * use the desktop's percent callback to replace or truncate the crypt mid-run. They hold a
 * descriptor across the run to see that the old blocks are zeroed, and add a hard link to see the
 * refusal that follows.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "OpsFixture.h"
#include "format/StrongFormat.h"
#include "methods/MethodRoutines.h"
#include "methods/StrongCrypto.h"
#include "platform/OutputFile.h"
#include "support/CryptBytes.h"

namespace quorvane::test {
namespace {

using Lines = std::vector<std::string>;

// Recorded when the new-password prompt appears, after the old password was accepted and before
// the derivation meter.
const char kReason[] =
    "upgrade password: The old password is given away by the classic crypt's signature, so the "
    "Strong crypt needs a new one.";

// The Upgrade command, with small key-derivation limits for the new crypts.
class UpgradeOperation : public StrongOpsTest {
 protected:
  // Upgrades the crypt as a drop would name it, with the two passwords.
  Outcome Upgrade(const std::string& crypt, const std::string& oldPassword,
                  const std::optional<std::string>& newPassword) {
    // Answers are queued before the command runs; a nullopt new password acts as a cancel at that
    // prompt.
    m_desktop.AnswerDecryptPassword(oldPassword);
    m_desktop.AnswerUpgradePassword(newPassword);
    return OnFileUpgrade(m_app, m_desktop, crypt);
  }

  // Asserts that the upgrade left the crypt as it was and no temporary beside it.
  void ExpectUnchanged(const std::string& crypt, const std::string& before) {
    EXPECT_TRUE(ReadFileBytes(crypt) == before) << "the classic crypt was changed";
    // An empty temporaries list shows any working file was cleaned up. NotHeldOpen shows the
    // command released the crypt.
    EXPECT_TRUE(TemporariesIn(m_dir.Path()).empty());
    EXPECT_TRUE(NotHeldOpen(crypt));
  }
};

TEST_F(UpgradeOperation, ClassicCryptsBecomeStrongCryptsOfTheSameOriginal) {
  // Lengths around the classic block and the Strong chunk, which must line up.
  const std::size_t chunk = strong::kChunkBytes;
  const std::size_t block = kCryptBlockSize;
  // Covers empty and one-byte inputs, the edges of one classic block and one Strong chunk, and a
  // mixed length. In the mixed length, block and chunk boundaries fall at different places.
  const std::vector<std::size_t> sizes{0,         1,     block - 1, block,
                                       block + 1, chunk, chunk + 1, 3 * chunk + 2 * block + 7};
  for (const char* method : {"Quick", "Secure", "Maximum"}) {
    for (const std::size_t size : sizes) {
      SCOPED_TRACE(std::string(method) + " " + std::to_string(size));
      const std::string original = Path("notes.txt");
      const std::string crypt = Path("notes.crp");
      const std::string content = SampleBytes(size);
      WriteFileBytes(original, content);
      MakeCryptQuietly(original, crypt, "OldWord", method);
      // The mode is set after making the crypt, so the Strong crypt can be checked to take the
      // classic crypt's mode.
      ASSERT_EQ(chmod(crypt.c_str(), 0640), 0);
      // Removing the original forces the later Open to recreate it from the name recorded in the
      // classic crypt.
      std::filesystem::remove(original);

      m_desktop.ClearRecord();
      EXPECT_EQ(Upgrade(crypt, "OldWord", "Fresh9"), Outcome::Completed);
      // The first prompt is the classic one, without "(Strong)". The encryption meter shows the
      // crypt as both source and target, because the result replaces it under the same name.
      EXPECT_EQ(
          m_desktop.Record(),
          (Lines{"decrypt password", kReason, DerivationMeterLine(crypt), "meter closed",
                 MeterLine("Encrypting File:", crypt, crypt, "Using Strong Encryption Method"),
                 "meter closed", "message information: Upgrade Process Completed."}));
      const std::string bytes = ReadFileBytes(crypt);
      EXPECT_EQ(bytes.substr(0, 4), std::string("AX1\x05"));
      // The Strong length depends only on the original's size, not on the classic crypt's padding.
      EXPECT_EQ(bytes.size(), StrongCryptLength(size));
      EXPECT_TRUE(TemporariesIn(m_dir.Path()).empty());
      struct stat st {};
      ASSERT_EQ(stat(crypt.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, OutputFile::UnderUmask(0640));

      // The name recorded in the classic crypt comes back, with the original's bytes and the
      // classic crypt's mode, recorded at the upgrade, whatever the Strong crypt's mode became.
      ASSERT_EQ(chmod(crypt.c_str(), 0644), 0);
      m_desktop.ClearRecord();
      m_app.options.DeleteCryptAfterDecryption = 1;
      m_desktop.AnswerDecryptPassword("Fresh9");
      ASSERT_EQ(OnFileOpen(m_app, m_desktop, crypt), Outcome::Completed);
      EXPECT_TRUE(ReadFileBytes(original) == content);
      ASSERT_EQ(stat(original.c_str(), &st), 0);
      // 0640 comes back even though the Strong crypt was changed to 0644 just before. The mode
      // therefore comes from the record made at the upgrade.
      EXPECT_EQ(st.st_mode & 0777, OutputFile::UnderUmask(0640));
      std::filesystem::remove(original);
      m_desktop.ClearRecord();
    }
  }
}

TEST_F(UpgradeOperation, RefusalsAndCancelsLeaveTheClassicCryptAsItWas) {
  const std::string original = Path("a.txt");
  const std::string crypt = Path("a.crp");
  WriteFileBytes(original, SampleBytes(3 * strong::kChunkBytes));
  MakeCryptQuietly(original, crypt, "OldWord", "Secure");
  const std::string before = ReadFileBytes(crypt);

  struct Case {
    const char* name;
    std::string oldPassword;
    std::optional<std::string> newPassword;  // not asked when the old one is wrong
    // When false, no upgrade answer is queued and kReason is not expected in the record.
    bool newAsked;
    Outcome outcome;
    std::string last;
  };
  const std::vector<Case> cases{
      {"wrong old password", "wrong", std::nullopt, false, Outcome::Refused,
       "message exclamation: The password you gave for this file is incorrect."},
      {"new password cancelled", "OldWord", std::nullopt, true, Outcome::Cancelled,
       "message information: Upgrade Cancelled."},
      {"the old password again", "OldWord", "OldWord", true, Outcome::Refused,
       "message exclamation: The new password must differ from the old one, which the classic "
       "crypt gives away."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_desktop.ClearRecord();
    m_desktop.AnswerDecryptPassword(c.oldPassword);
    if (c.newAsked) m_desktop.AnswerUpgradePassword(c.newPassword);
    EXPECT_EQ(OnFileUpgrade(m_app, m_desktop, crypt), c.outcome);
    Lines expected{"decrypt password"};
    if (c.newAsked) expected.push_back(kReason);
    expected.push_back(c.last);
    EXPECT_EQ(m_desktop.Record(), expected);
    ExpectUnchanged(crypt, before);
  }

  // Cancelled on the meter, half way.
  m_desktop.ClearRecord();
  // The cancel comes during the Strong encryption, after both passwords, yet the classic crypt
  // must still be untouched and no temporary left.
  m_desktop.CancelMeterAtPercent(50);
  EXPECT_EQ(Upgrade(crypt, "OldWord", "Fresh9"), Outcome::Cancelled);
  EXPECT_EQ(m_desktop.Record().back(), "message stop: Cancelling Encryption");
  ExpectUnchanged(crypt, before);

  // The old password cancelled.
  m_desktop.ClearRecord();
  // A nullopt at the first prompt cancels before any new password is asked.
  m_desktop.AnswerDecryptPassword(std::nullopt);
  EXPECT_EQ(OnFileUpgrade(m_app, m_desktop, crypt), Outcome::Cancelled);
  EXPECT_EQ(m_desktop.Record(),
            (Lines{"decrypt password", "message information: Upgrade Cancelled."}));
  ExpectUnchanged(crypt, before);
}

TEST_F(UpgradeOperation, CryptsThatCannotBeUpgradedAreRefusedBeforeAnyPassword) {
  const std::string original = Path("b.txt");
  WriteFileBytes(original, SampleBytes(5000));
  const std::string trashed = Path("trashed.crp");
  const std::string strongCrypt = Path("strong.crp");
  const std::string notCrypt = Path("plain.crp");
  MakeCryptQuietly(original, trashed, "OldWord", "Trashed (See Help)");
  MakeCryptQuietly(original, strongCrypt, "OldWord", "Strong");
  WriteFileBytes(notCrypt, "just some text, not a crypt at all");
  // Never created. The Failed case for it must not create anything under that name either.
  const std::string missing = Path("missing.crp");

  struct Case {
    std::string crypt;
    Outcome outcome;
    std::string message;
  };
  const std::vector<Case> cases{
      {trashed, Outcome::Refused,
       "message exclamation: This file was encrypted using the 'Trashed' method and cannot be "
       "upgraded."},
      {strongCrypt, Outcome::Refused, "message information: This crypt is already Strong."},
      {notCrypt, Outcome::Refused,
       "message exclamation: The file you selected is not a Quorvane encrypted file."},
      {missing, Outcome::Failed, "message stop: Unable to open file for upgrade."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.crypt);
    // A missing file has no bytes to compare, so an empty string stands in and ExpectUnchanged is
    // skipped for it.
    const std::string before = FileExists(c.crypt) ? ReadFileBytes(c.crypt) : std::string();
    m_desktop.ClearRecord();
    EXPECT_EQ(OnFileUpgrade(m_app, m_desktop, c.crypt), c.outcome);
    // The record holds only the refusal, so each case is decided before any password prompt.
    EXPECT_EQ(m_desktop.Record(), Lines{c.message});
    if (FileExists(c.crypt)) ExpectUnchanged(c.crypt, before);
  }
  EXPECT_FALSE(FileExists(missing));
}

TEST_F(UpgradeOperation, ACryptCutShortIsRefusedAsItsDecryptionWouldWarn) {
  const std::string original = Path("c.txt");
  const std::string crypt = Path("c.crp");
  WriteFileBytes(original, SampleBytes(40000));
  MakeCryptQuietly(original, crypt, "OldWord", "Quick");
  // Cutting one byte makes the length disagree with the one in the header. This is refused after
  // the old password but before the new one is asked.
  std::filesystem::resize_file(crypt, std::filesystem::file_size(crypt) - 1);
  const std::string before = ReadFileBytes(crypt);

  m_desktop.AnswerDecryptPassword("OldWord");
  EXPECT_EQ(OnFileUpgrade(m_app, m_desktop, crypt), Outcome::Refused);
  EXPECT_EQ(m_desktop.Record(),
            (Lines{"decrypt password",
                   "message stop: The length of this crypt does not match the length of the "
                   "original file stored in its header, so it cannot be upgraded. The crypt is "
                   "kept."}));
  ExpectUnchanged(crypt, before);
}

TEST_F(UpgradeOperation, TheWindowCommandAsksForTheCrypt) {
  const std::string original = Path("d.txt");
  const std::string crypt = Path("d.crp");
  WriteFileBytes(original, SampleBytes(100));
  MakeCryptQuietly(original, crypt, "OldWord", "Maximum");

  // An empty path makes the command ask which crypt to upgrade; nullopt cancels there.
  m_desktop.AnswerCryptToUpgrade(std::nullopt);
  EXPECT_EQ(OnFileUpgrade(m_app, m_desktop, ""), Outcome::Cancelled);
  EXPECT_EQ(m_desktop.Record(), Lines{"upgrade file"});

  m_desktop.ClearRecord();
  m_desktop.AnswerCryptToUpgrade(crypt);
  m_desktop.AnswerDecryptPassword("OldWord");
  m_desktop.AnswerUpgradePassword("Fresh9");
  EXPECT_EQ(OnFileUpgrade(m_app, m_desktop, ""), Outcome::Completed);
  EXPECT_EQ(m_desktop.Record().front(), "upgrade file");
  EXPECT_EQ(ReadFileBytes(crypt).substr(0, 4), std::string("AX1\x05"));
}

// The classic crypt is replaced only while its name leads to it: a newer file moved onto the
// name during the run stays, and the finished crypt is kept beside it under a name of its own.
TEST_F(UpgradeOperation, AFileMovedOntoTheNameDuringTheRunIsLeftAlone) {
  const std::string original = Path("c.txt");
  const std::string crypt = Path("c.crp");
  const std::string content = SampleBytes(3 * strong::kChunkBytes + 5);
  WriteFileBytes(original, content);
  MakeCryptQuietly(original, crypt, "OldWord", "Secure");
  std::filesystem::remove(original);
  bool moved = false;
  // The percent callback fires repeatedly, and the flag limits the swap to the first call.
  m_desktop.OnPercent([&](int) {
    if (moved) return;
    moved = true;
    // The new crypt is written under a sibling name and renamed over, so the name moves to a
    // different file while the command still has the old one open.
    WriteFileBytes(crypt + ".newer", "a newer crypt");
    ASSERT_EQ(rename((crypt + ".newer").c_str(), crypt.c_str()), 0);
  });

  // The run counts as Failed even though the Strong crypt was finished, because the classic crypt
  // could not be replaced.
  EXPECT_EQ(Upgrade(crypt, "OldWord", "Fresh9"), Outcome::Failed);
  // The kept name inserts ".strong" before the extension: c.crp becomes c.strong.crp.
  const std::string kept = Path("c.strong.crp");
  EXPECT_EQ(m_desktop.Record().back(),
            "message exclamation: " + crypt +
                " was changed or replaced while it was being upgraded, and was left as it is. "
                "The Strong crypt was kept as " +
                kept + ".");
  EXPECT_EQ(ReadFileBytes(crypt), "a newer crypt");
  EXPECT_TRUE(TemporariesIn(m_dir.Path()).empty());
  // The kept crypt is complete and decrypts with the new password.
  EXPECT_EQ(DecryptInto(kept, original, "Fresh9"), Outcome::Completed);
  EXPECT_TRUE(ReadFileBytes(original) == content);
}

// After the upgrade the classic crypt's keyless bytes are gone from its blocks: a descriptor
// opened on it before the run reads zeros, however long it was.
TEST_F(UpgradeOperation, TheClassicBytesAreOverwrittenBeforeTheyAreFreed) {
  const std::string original = Path("o.txt");
  const std::string crypt = Path("o.crp");
  WriteFileBytes(original, SampleBytes(100000));
  MakeCryptQuietly(original, crypt, "OldWord", "Maximum");
  const std::string before = ReadFileBytes(crypt);
  // A descriptor opened before the run still reaches the old file's blocks after its name is
  // replaced.
  const int held = open(crypt.c_str(), O_RDONLY);
  ASSERT_GE(held, 0);

  EXPECT_EQ(Upgrade(crypt, "OldWord", "Fresh9"), Outcome::Completed);
  // One byte larger than the old file, so a read returning more would show the old file had grown.
  std::string after(before.size() + 1, 'x');
  const ssize_t got = pread(held, after.data(), after.size(), 0);
  close(held);
  // The old file keeps exactly its length, so it was overwritten, not truncated.
  ASSERT_EQ(got, static_cast<ssize_t>(before.size())) << "the old file keeps its length";
  after.resize(before.size());
  // Every byte reads as zero through the held descriptor.
  EXPECT_TRUE(after == std::string(before.size(), '\0')) << "the keyless body is overwritten";
  EXPECT_EQ(ReadFileBytes(crypt).substr(0, 4), std::string("AX1\x05"));
}

// Another name of the classic crypt would keep its keyless bytes: refused before any password.
TEST_F(UpgradeOperation, AHardLinkedCryptIsRefusedBeforeAnyPassword) {
  const std::string original = Path("k.txt");
  const std::string crypt = Path("k.crp");
  WriteFileBytes(original, "linked words");
  MakeCryptQuietly(original, crypt, "OldWord", "Secure");
  // The second name raises the link count, which alone triggers the refusal; no password answers
  // are queued.
  ASSERT_EQ(link(crypt.c_str(), Path("k-backup.crp").c_str()), 0);
  const std::string before = ReadFileBytes(crypt);

  EXPECT_EQ(OnFileUpgrade(m_app, m_desktop, crypt), Outcome::Refused);
  EXPECT_EQ(m_desktop.Record(),
            (Lines{"message exclamation: " + crypt +
                   " has other hard links, which would keep the classic crypt's keyless bytes "
                   "after an upgrade, so it was not upgraded."}));
  ExpectUnchanged(crypt, before);
}

// A classic crypt cut while it is read would seal zeros into an authentic crypt: nothing is
// made, and the user is told which file changed.
TEST_F(UpgradeOperation, ACryptCutWhileItIsReadMakesNoNewCrypt) {
  const std::string original = Path("z.txt");
  const std::string crypt = Path("z.crp");
  // Six chunks, so the run is long enough to report a percent before it ends.
  WriteFileBytes(original, SampleBytes(6 * strong::kChunkBytes));
  MakeCryptQuietly(original, crypt, "OldWord", "Secure");
  bool cut = false;
  m_desktop.OnPercent([&](int) {
    if (cut) return;
    cut = true;
    // Truncated at the first percent report, while the classic crypt is being read.
    ASSERT_EQ(truncate(crypt.c_str(), 60000), 0);
  });

  EXPECT_EQ(Upgrade(crypt, "OldWord", "Fresh9"), Outcome::Failed);
  EXPECT_EQ(m_desktop.Record().back(),
            "message stop: " + crypt + " changed while it was being read; nothing was written.");
  // The first four bytes are still the classic signature, not the Strong one checked in the other
  // tests.
  EXPECT_EQ(ReadFileBytes(crypt).substr(0, 4), std::string("AX1\x02")) << "still the classic one";
  EXPECT_TRUE(TemporariesIn(m_dir.Path()).empty());
}

}  // namespace
}  // namespace quorvane::test
