/*
 * Drives the Encrypt, Open, Decrypt and wipe commands with the Strong method through the
 * StrongOpsTest fixture. Each test writes an original in the fixture's folder and turns it into a
 * crypt, either through the commands with scripted desktop answers or through MakeCrypt. It then
 * decrypts the crypt and compares the recorded desktop lines, the crypt's bytes and length, and
 * the restored file's bytes, mode and modification time. Damage is made by flipping one bit of a
 * good crypt at chosen offsets.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "OpsFixture.h"
#include "format/CryptMethod.h"
#include "format/StrongFormat.h"
#include "methods/StrongCrypto.h"
#include "platform/CFile.h"
#include "platform/OutputFile.h"
#include "support/CryptBytes.h"

namespace quorvane::test {
namespace {

using Lines = std::vector<std::string>;

// Expected as the last recorded line when the password is accepted but the crypt then fails its
// checks.
const char kDamaged[] =
    "message stop: This crypt is damaged or has been altered, so it cannot be decrypted. Nothing "
    "was written, and the crypt is kept.";
const char kWrongPassword[] =
    "message exclamation: The password you gave for this file is incorrect.";

// The Encrypt and Decrypt commands with the Strong method, with small key-derivation limits.
using StrongOperation = StrongOpsTest;

TEST_F(StrongOperation, EncryptDecryptThroughTheCommands) {
  const std::string original = Path("report.doc");
  const std::string crypt = Path("report.crp");
  // Three full chunks plus 5 bytes, so the last chunk is a short one.
  const std::string content = SampleBytes(3 * strong::kChunkBytes + 5);
  WriteFileBytes(original, content);
  ASSERT_EQ(chmod(original.c_str(), 0640), 0);
  // The first entry is UTIME_OMIT, which leaves the access time alone. The second sets a fixed
  // modification time with a nonzero nanosecond part, so the restore can be checked to the
  // nanosecond at the end of the test.
  const timespec times[2] = {{0, UTIME_OMIT}, {1'600'000'000, 250}};
  ASSERT_EQ(utimensat(AT_FDCWD, original.c_str(), times, 0), 0);

  m_app.options.EncryptionMethod = "Strong";
  m_desktop.AnswerEncryptNames(FileNames{original, crypt});
  m_desktop.AnswerEncryptPassword("Tiger7");
  EXPECT_EQ(OnFileEncrypt(m_app, m_desktop, ""), Outcome::Completed);
  const std::string bytes = ReadFileBytes(crypt);
  EXPECT_EQ(bytes.substr(0, 4), std::string("AX1\x05"));
  // The crypt's length follows from the content size alone, through StrongCryptLength.
  EXPECT_EQ(bytes.size(), StrongCryptLength(content.size()));
  EXPECT_EQ(bytes.find("report.doc"), std::string::npos) << "the name shows in the crypt";
  // In the statistics line, the original's name is replaced by "(kept inside the crypt)", and the
  // method shows as Method 5.
  EXPECT_EQ(m_desktop.Record(),
            (Lines{"encrypt names", "encrypt password (Strong)", DerivationMeterLine(original),
                   "meter closed",
                   MeterLine("Encrypting File:", original, crypt, "Using Strong Encryption Method"),
                   "meter closed",
                   "statistics: " + crypt + " | " + std::to_string(bytes.size()) +
                       " | (kept inside the crypt) | " + std::to_string(content.size()) +
                       " | Strong (Method 5) | 76 | 1.0, 32-Bit (Win95/NT)",
                   "message information: Encryption Process Completed."}));

  // The original is removed so that the decryption has to recreate it under the name recorded
  // inside the crypt.
  std::filesystem::remove(original);
  m_desktop.ClearRecord();
  m_desktop.AnswerDecryptPassword("Tiger7");
  // Opening a crypt path first restores the window, then asks for the Strong password and shows
  // the derivation meter before the decryption meter.
  EXPECT_EQ(OnFileOpen(m_app, m_desktop, crypt), Outcome::Completed);
  EXPECT_EQ(m_desktop.Record(),
            (Lines{"restore window", "decrypt password (Strong)", DerivationMeterLine(crypt),
                   "meter closed",
                   MeterLine("Decrypting File:", crypt, original, "Using Strong Decryption Method"),
                   "meter closed", "message information: Decryption Process Completed."}));
  EXPECT_TRUE(ReadFileBytes(original) == content);
  // After a completed decryption, the crypt is gone.
  EXPECT_FALSE(FileExists(crypt));
  struct stat st {};
  ASSERT_EQ(stat(original.c_str(), &st), 0);
  // The umask can only be read by setting it, so it is set to 0 here and the old mask is put back
  // on the next line. Example: with a mask of 027, 0640 & ~027 stays 0640; with 077 it becomes
  // 0600.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0640u & ~mask);
  EXPECT_EQ(st.st_mtim.tv_sec, 1'600'000'000);
  EXPECT_EQ(st.st_mtim.tv_nsec, 250);
}

// The restored file gets the mode the crypt records, less set-id and sticky, under the umask,
// whatever the crypt file's own mode: a private original stays private after its crypt was
// copied or downloaded (and so became 0644).
TEST_F(StrongOperation, TheRecordedModeComesBack) {
  // Each case gives the crypt file a different mode from the original. A match on the restored
  // mode therefore shows it came from the crypt's record, not from the crypt file itself.
  const struct {
    mode_t original;
    mode_t crypt;
  } cases[] = {
      {0600, 0644}, {0640, 0600}, {04750 | 01000, 0644},  // set-user-id and sticky
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.original);
    const std::string original = Path("private.txt");
    WriteFileBytes(original, "only mine");
    ASSERT_EQ(chmod(original.c_str(), c.original), 0);
    MakeCrypt(original, Path("private.crp"), "pw", "Strong");
    std::filesystem::remove(original);
    ASSERT_EQ(chmod(Path("private.crp").c_str(), c.crypt), 0);
    EXPECT_EQ(DecryptInto(Path("private.crp"), original, "pw"), Outcome::Completed);
    struct stat st {};
    ASSERT_EQ(stat(original.c_str(), &st), 0);
    // Comparing with 07777 makes any set-id or sticky bit that leaks through fail the check.
    EXPECT_EQ(st.st_mode & 07777, OutputFile::UnderUmask(c.original & 0777));
    std::filesystem::remove(original);
    std::filesystem::remove(Path("private.crp"));
  }
}

// A wrong password and damage anywhere are refused with the crypt kept and no output left; a
// damaged body is found only while decrypting, and its partial output goes.
TEST_F(StrongOperation, WrongPasswordAndDamageLeaveNoOutput) {
  const std::string original = Path("a.bin");
  const std::string content = SampleBytes(2 * strong::kChunkBytes + 9);
  WriteFileBytes(original, content);
  MakeCrypt(original, Path("a.crp"), "right", "Strong");
  const std::string good = ReadFileBytes(Path("a.crp"));
  const struct {
    const char* what;
    std::size_t flip;  // offset of the byte changed; npos: the crypt unchanged
    const char* password;
    const char* message;
  } cases[] = {
      {"wrong password", std::string::npos, "wrong", kWrongPassword},
      {"salt", strong::kSaltOffset, "right", kWrongPassword},
      {"parameters out of range", strong::kMemoryOffset + 3, "right", kDamaged},
      {"information chunk", strong::kHeaderBytes + 100, "right", kDamaged},
      {"last chunk", good.size() - 3, "right", kDamaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string crypt = good;
    // XOR with 0x40 flips one bit, so the byte always differs from the good one.
    if (c.flip != std::string::npos) crypt[c.flip] = static_cast<char>(crypt[c.flip] ^ 0x40);
    WriteFileBytes(Path("a.crp"), crypt);
    // The original made for the crypt is removed, so that FileExists reflects only this case's
    // run.
    std::filesystem::remove(original);
    // A fresh desktop per case makes Record().back() this run's last message, with no answers left
    // over from an earlier case.
    ScriptedDesktop quiet;
    quiet.AnswerDecryptPassword(c.password);
    EXPECT_NE(OnFileDecrypt(m_app, quiet, Path("a.crp")), Outcome::Completed);
    EXPECT_EQ(quiet.Record().back(), c.message);
    EXPECT_FALSE(FileExists(original));
    EXPECT_TRUE(ReadFileBytes(Path("a.crp")) == crypt);
    // Counts everything in the folder. Exactly one entry, the crypt, means no output or temporary
    // remained.
    const auto entries = std::distance(std::filesystem::directory_iterator(m_dir.Path()),
                                       std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 1) << "an output or a temporary was left";
  }
}

// Strong crypts have no 4 GiB limit and the wipe reads the crypt back through its key.
TEST_F(StrongOperation, WipeReadsTheStrongCryptBack) {
  const std::string original = Path("w.txt");
  WriteFileBytes(original, SampleBytes(70000));
  m_app.options.EncryptionMethod = "Strong";
  // Turns on wiping and deleting the original after encryption. The statistics are turned off on
  // the next line, so they add no lines to the record.
  m_app.options.WipeandDeleteOriginalFile = 1;
  m_app.options.AlwaysShowStats = 0;
  m_desktop.AnswerEncryptNames(FileNames{original, Path("w.crp")});
  m_desktop.AnswerEncryptPassword("pw");
  EXPECT_EQ(OnFileEncrypt(m_app, m_desktop, ""), Outcome::Completed);
  EXPECT_FALSE(FileExists(original));
  EXPECT_EQ(DecryptInto(Path("w.crp"), Path("back.txt"), "pw"), Outcome::Completed);
  EXPECT_EQ(ReadFileBytes(Path("back.txt")), SampleBytes(70000));
  // Any exclamation line anywhere in the run fails the test.
  for (const auto& line : m_desktop.Record()) {
    EXPECT_EQ(line.find("message exclamation"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace quorvane::test
