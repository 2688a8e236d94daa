// Checking a crypt's password without writing, and decrypting into a descriptor.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "OpsFixture.h"
#include "format/StrongFormat.h"
#include "methods/StrongCrypto.h"

namespace quorvane::test {
namespace {

using CryptCheck = OpsTest;

TEST_F(CryptCheck, ChecksThePasswordAndTheLengthAndWritesNothing) {
  // The sample is three whole 16384-byte blocks plus 5 bytes, so the crypts built from it end in a
  // partial block.
  const std::string content = SampleBytes(3 * 16384 + 5);
  WriteFileBytes(Path("report.doc"), content);
  MakeCrypt(Path("report.doc"), Path("a.crp"), "Tiger7");
  MakeCrypt(Path("report.doc"), Path("t.crp"), "Tiger7", "Trashed (See Help)");
  // The original is removed, so any file a check restored by mistake would show up in the folder
  // listing compared in the loop.
  std::filesystem::remove(Path("report.doc"));
  WriteFileBytes(Path("plain.crp"), "not a crypt at all, only words");
  const std::string crypt = ReadFileBytes(Path("a.crp"));
  // short.crp drops the crypt's last byte and long.crp, on the next line, adds one. The right
  // password still matches both, so only the body length can make them fail, and both expect the
  // damaged-crypt message.
  WriteFileBytes(Path("short.crp"), crypt.substr(0, crypt.size() - 1));
  WriteFileBytes(Path("long.crp"), crypt + "x");

  const struct {
    const char* file;
    std::optional<std::string> password;  // nullopt: the prompt is cancelled
    Outcome outcome;
    const char* last;  // what was shown last
  } cases[] = {
      {"a.crp", "Tiger7", Outcome::Completed,
       "message information: The password you gave for this file is correct."},
      {"a.crp", "tiger7", Outcome::Refused,
       "message exclamation: The password you gave for this file is incorrect."},
      {"a.crp", std::nullopt, Outcome::Cancelled, "message information: Password Check Cancelled."},
      {"plain.crp", "Tiger7", Outcome::Refused,
       "message exclamation: The file you selected is not a Quorvane encrypted file."},
      {"t.crp", "Tiger7", Outcome::Refused,
       "message exclamation: This file was encrypted using the 'Trashed' method and cannot be "
       "decrypted."},
      {"short.crp", "Tiger7", Outcome::Failed,
       "message stop: The password is correct, but the crypt is damaged: its contents are not "
       "those that were encrypted."},
      {"long.crp", "Tiger7", Outcome::Failed,
       "message stop: The password is correct, but the crypt is damaged: its contents are not "
       "those that were encrypted."},
  };
  // The snapshot is taken after every input exists. Each case must leave exactly this listing, so
  // a check that created a restored original or a leftover file, or deleted one, fails here.
  const std::vector<std::string> before = FolderEntries(m_dir.Path());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.password.value_or("(cancel)"));
    // A fresh desktop per case keeps each record separate, so back() is this case's own last
    // message.
    ScriptedDesktop checker;
    checker.AnswerDecryptPassword(c.password);
    // The file goes in through m_strPendingFile and RunCommand. The check must consume it, and the
    // field is expected to be empty afterwards on every outcome, refusals included.
    m_app.m_strPendingFile = Path(c.file);
    EXPECT_EQ(RunCommand(OnFileCheck, m_app, checker), c.outcome);
    ASSERT_FALSE(checker.Record().empty());
    EXPECT_EQ(checker.Record().back(), c.last);
    EXPECT_TRUE(m_app.m_strPendingFile.empty());
    EXPECT_EQ(FolderEntries(m_dir.Path()), before) << "a check writes and removes nothing";
    // The crypt must be closed again on every path, including the refusals and the cancelled
    // prompt.
    EXPECT_TRUE(NotHeldOpen(Path(c.file)));
  }
  // This compares the bytes after all seven cases, proving none of the checks rewrote the sound
  // crypt in place.
  EXPECT_EQ(ReadFileBytes(Path("a.crp")), crypt);
}

using DecryptIntoDescriptor = OpsTest;

TEST_F(DecryptIntoDescriptor, WritesTheOriginalAndKeepsTheCrypt) {
  // Two whole blocks and 300 bytes, encrypted with Maximum, so the output ends in a partial block.
  const std::string content = SampleBytes(2 * 16384 + 300);
  WriteFileBytes(Path("report.doc"), content);
  MakeCrypt(Path("report.doc"), Path("a.crp"), "Tiger7", "Maximum");
  std::filesystem::remove(Path("report.doc"));
  const std::string crypt = ReadFileBytes(Path("a.crp"));
  // Deletion is on here, yet the crypt must survive: decrypting into a descriptor keeps the crypt
  // whatever this option says.
  ASSERT_EQ(m_app.options.DeleteCryptAfterDecryption, 1) << "deleting is the default";

  // The test opens and owns the descriptor. DecryptToOutput must not close it, which close
  // returning 0 afterwards confirms.
  const int out = open(Path("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(out, 0);
  m_desktop.AnswerDecryptPassword("Tiger7");
  EXPECT_EQ(DecryptToOutput(Path("a.crp"), m_desktop, out, "standard output"), Outcome::Completed);
  EXPECT_EQ(close(out), 0) << "the descriptor stays the caller's";
  EXPECT_EQ(m_desktop.Record().back(), "message information: Decryption Process Completed.");
  EXPECT_EQ(ReadFileBytes(Path("out")), content);
  EXPECT_EQ(ReadFileBytes(Path("a.crp")), crypt);
  // The name recorded in the header, report.doc, must not be created; the bytes go only to the
  // descriptor.
  EXPECT_FALSE(FileExists(Path("report.doc"))) << "the recorded name is not written";
}

TEST_F(DecryptIntoDescriptor, RefusesToAppendToTheCryptItself) {
  WriteFileBytes(Path("report.doc"), SampleBytes(40000));
  MakeCrypt(Path("report.doc"), Path("a.crp"), "pw");
  const std::string crypt = ReadFileBytes(Path("a.crp"));
  // As `quorvane-cli decrypt -o - a.crp >> a.crp` would: reading it would never end.
  const int out = open(Path("a.crp").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(out, 0);
  m_desktop.AnswerDecryptPassword("pw");
  EXPECT_EQ(DecryptToOutput(Path("a.crp"), m_desktop, out, "standard output"), Outcome::Failed);
  close(out);
  EXPECT_EQ(m_desktop.Record().back(), "message stop: Unable to create unencrypted file.");
  // The crypt's bytes are unchanged, so nothing was appended before the refusal.
  EXPECT_EQ(ReadFileBytes(Path("a.crp")), crypt);
}

TEST_F(DecryptIntoDescriptor, ACancelIsReportedAndTheCryptStays) {
  // Ten blocks give the meter enough steps to reach 50 percent partway through the body.
  WriteFileBytes(Path("report.doc"), SampleBytes(10 * 16384));
  MakeCrypt(Path("report.doc"), Path("a.crp"), "pw");
  const std::string crypt = ReadFileBytes(Path("a.crp"));
  const int out = open(Path("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(out, 0);
  m_desktop.AnswerDecryptPassword("pw");
  // Cancelling at half way leaves the output short of the header's length. The expected record
  // therefore ends with the cancel message followed by the length warning.
  m_desktop.CancelMeterAtPercent(50);
  EXPECT_EQ(DecryptToOutput(Path("a.crp"), m_desktop, out, "standard output"), Outcome::Cancelled);
  close(out);
  const std::vector<std::string>& record = m_desktop.Record();
  ASSERT_GE(record.size(), 2u);
  EXPECT_EQ(record[record.size() - 2], "message stop: Cancelling Decryption.");
  EXPECT_EQ(record.back(),
            "message exclamation: WARNING: Decrypted file length does not match the length of "
            "the original file stored in the encrypted header. The decrypted file may have "
            "errors.");
  // Strictly fewer bytes than the original shows the output stopped when the meter was cancelled.
  EXPECT_LT(ReadFileBytes(Path("out")).size(), 10u * 16384u);
  EXPECT_EQ(ReadFileBytes(Path("a.crp")), crypt);
}

// A crypt cut short (or grown) gives part of its file, or more: what went out stays, but the
// run is not reported complete, so `decrypt -o - x.crp > x && rm x.crp` keeps the crypt.
TEST_F(DecryptIntoDescriptor, ALengthMismatchIsAFailure) {
  WriteFileBytes(Path("report.doc"), SampleBytes(3 * 16384));
  MakeCrypt(Path("report.doc"), Path("a.crp"), "pw");
  const std::string whole = ReadFileBytes(Path("a.crp"));
  // Two altered copies are tried: 100 bytes cut from the end, and the five bytes of "grown"
  // appended.
  for (const std::string& changed : {whole.substr(0, whole.size() - 100), whole + "grown"}) {
    SCOPED_TRACE(changed.size());
    WriteFileBytes(Path("a.crp"), changed);
    // Each round clears the record, so back() belongs to that round and not to the one before.
    m_desktop.ClearRecord();
    const int out = open(Path("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(out, 0);
    m_desktop.AnswerDecryptPassword("pw");
    // The bytes already written stay in out, but the run ends as Failed, not Completed.
    EXPECT_EQ(DecryptToOutput(Path("a.crp"), m_desktop, out, "standard output"), Outcome::Failed);
    close(out);
    EXPECT_EQ(m_desktop.Record().back(),
              "message exclamation: WARNING: Decrypted file length does not match the length of "
              "the original file stored in the encrypted header. The decrypted file may have "
              "errors.");
  }
}

// check and -o - on Strong crypts, with small key-derivation limits.
class StrongCheckAndOutput : public StrongOpsTest {
 protected:
  // SetUp builds one Strong crypt of content, keeps its bytes in crypt, and writes damaged.crp,
  // which differs from it in a single bit.
  void SetUp() override {
    StrongOpsTest::SetUp();
    WriteFileBytes(Path("report.doc"), content);
    MakeCrypt(Path("report.doc"), Path("a.crp"), "Tiger7", "Strong");
    std::filesystem::remove(Path("report.doc"));
    crypt = ReadFileBytes(Path("a.crp"));
    // One byte flipped in a data chunk's body, past the first batch of either worker.
    damaged = crypt;
    // The XOR with 0x01 flips the lowest bit of the byte 100 bytes into chunk kDamagedChunk.
    damaged[strong::DataChunkOffset(kDamagedChunk) + 100] ^= 0x01;
    WriteFileBytes(Path("damaged.crp"), damaged);
  }
  // With 40 whole chunks and a 77-byte last one there are chunks 0 to 40, so chunk 37 is a whole
  // chunk near the end.
  static constexpr std::uint64_t kDamagedChunk = 37;
  // Enough chunks for both workers and a last, partial batch.
  const std::string content = SampleBytes(40 * strong::kChunkBytes + 77);
  std::string crypt;
  std::string damaged;
};

// The damaged case has a sound header and the right password, so it fails only if the check
// authenticates every chunk of the body.
TEST_F(StrongCheckAndOutput, CheckAuthenticatesTheWholeBodyAndWritesNothing) {
  const struct {
    const char* file;
    const char* password;
    Outcome outcome;
    const char* last;
  } cases[] = {
      {"a.crp", "Tiger7", Outcome::Completed,
       "message information: The password you gave for this file is correct."},
      {"a.crp", "tiger7", Outcome::Refused,
       "message exclamation: The password you gave for this file is incorrect."},
      {"damaged.crp", "Tiger7", Outcome::Failed,
       "message stop: The password is correct, but the crypt is damaged: its contents are not "
       "those that were encrypted."},
  };
  const std::vector<std::string> before = FolderEntries(m_dir.Path());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.password);
    ScriptedDesktop checker;
    checker.AnswerDecryptPassword(c.password);
    // Here the file is passed as an argument instead of through m_strPendingFile.
    EXPECT_EQ(OnFileCheck(m_app, checker, Path(c.file)), c.outcome);
    ASSERT_FALSE(checker.Record().empty());
    EXPECT_EQ(checker.Record().back(), c.last);
    EXPECT_EQ(FolderEntries(m_dir.Path()), before) << "a check writes and removes nothing";
    EXPECT_TRUE(NotHeldOpen(Path(c.file)));
  }
  // The comparison uses == inside EXPECT_TRUE, so a failure does not print both multi-chunk
  // strings.
  EXPECT_TRUE(ReadFileBytes(Path("a.crp")) == crypt);
  EXPECT_TRUE(ReadFileBytes(Path("damaged.crp")) == damaged);
}

TEST_F(StrongCheckAndOutput, OutputGetsTheBytesInOrderAndStopsBeforeDamage) {
  for (const char* file : {"a.crp", "damaged.crp"}) {
    SCOPED_TRACE(file);
    // The same loop body serves both files; the expected outcome and what is checked afterwards
    // depend on isDamaged.
    const bool isDamaged = std::string(file) == "damaged.crp";
    const int out = open(Path("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(out, 0);
    ScriptedDesktop reader;
    reader.AnswerDecryptPassword("Tiger7");
    EXPECT_EQ(DecryptToOutput(Path(file), reader, out, "standard output"),
              isDamaged ? Outcome::Failed : Outcome::Completed);
    close(out);
    // The output is read only after close, so everything written through the descriptor is in the
    // file.
    const std::string written = ReadFileBytes(Path("out"));
    if (!isDamaged) {
      EXPECT_EQ(reader.Record().back(), "message information: Decryption Process Completed.");
      EXPECT_TRUE(written == content) << "the chunks came out of order or incomplete";
      continue;
    }
    EXPECT_EQ(reader.Record().back(),
              "message stop: This crypt is damaged or has been altered, so it cannot be "
              "decrypted. The output stops where the damage was found: what was written before "
              "it is authentic but incomplete. The crypt is kept.");
    // Only whole chunks before the damaged one went out.
    EXPECT_EQ(written.size() % strong::kChunkBytes, 0u);
    // At most chunks 0 to 36, the 37 before the damaged one, went out.
    EXPECT_LE(written.size(), kDamagedChunk * strong::kChunkBytes);
    // What went out is a prefix of the original, so the chunks that were written are in order and
    // authentic.
    EXPECT_TRUE(content.compare(0, written.size(), written) == 0);
    // The damaged crypt is kept unchanged, even though the run failed.
    EXPECT_TRUE(ReadFileBytes(Path(file)) == damaged);
  }
}

}  // namespace
}  // namespace quorvane::test
