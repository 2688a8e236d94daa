/*
 * Tests that standard input can be encrypted only with the Strong method and later restored under
 * a name the user gives. WithStandardInput points descriptor 0 at a file for the length of a
 * callback, so the Encrypt command, given kStandardStreamName, reads that file as its stream. The
 * first test seals such a stream and checks the crypt's size, the record and the last progress
 * line. It then decrypts the crypt twice: once cancelling the question for a target name, once
 * answering it. The second test confirms that the Secure method refuses standard input.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "OpsFixture.h"
#include "format/StrongFormat.h"
#include "ops/Original.h"

namespace quorvane::test {
namespace {

using Lines = std::vector<std::string>;

// Runs work with the file as this process's standard input.
void WithStandardInput(const std::string& fileName, const std::function<void()>& work) {
  // Keeps a copy of the current standard input so the swap can be undone after work.
  const int saved = dup(STDIN_FILENO);
  const int file = open(fileName.c_str(), O_RDONLY);
  ASSERT_GE(file, 0);
  ASSERT_EQ(dup2(file, STDIN_FILENO), STDIN_FILENO);
  // Descriptor 0 now refers to the file, so this second descriptor is no longer needed.
  close(file);
  work();
  dup2(saved, STDIN_FILENO);
  close(saved);
}

using StreamCrypts = StrongOpsTest;

// Standard input through the Encrypt command makes a stream crypt; decrypting it asks for the
// name it records none of, and a cancel there writes nothing.
TEST_F(StreamCrypts, StandardInputIsSealedAndRestoredUnderTheNameGiven) {
  // Two full chunks and three bytes over, so the crypt holds three data chunks.
  const std::string content = SampleBytes(2 * strong::kChunkBytes + 3);
  WriteFileBytes(Path("input"), content);
  const std::string crypt = Path("in.crp");
  m_app.options.EncryptionMethod = "Strong";
  m_app.options.AlwaysShowStats = 1;
  m_desktop.AnswerEncryptNames(FileNames{kStandardStreamName, crypt});
  m_desktop.AnswerEncryptPassword("pw");
  WithStandardInput(Path("input"), [&] {
    EXPECT_EQ(OnFileEncrypt(m_app, m_desktop, kStandardStreamName), Outcome::Completed);
  });
  const std::string bytes = ReadFileBytes(crypt);
  // Each of the three chunks carries one tag, so the body is the content plus 3 * kTagBytes, after
  // a header that ends at the first chunk's offset.
  EXPECT_EQ(bytes.size(), strong::DataChunkOffset(0) + content.size() + 3 * strong::kTagBytes);
  EXPECT_EQ(
      m_desktop.Record(),
      (Lines{
          "encrypt names locked=-", "encrypt password (Strong)",
          DerivationMeterLine("standard input"), "meter closed",
          MeterLine("Encrypting File:", "standard input", crypt, "Using Strong Encryption Method"),
          "meter closed",
          "statistics: " + crypt + " | " + std::to_string(bytes.size()) +
              " | (bytes of standard input, with no name) | " + std::to_string(content.size()) +
              " | Strong (Method 5) | 76 | 1.0, 32-Bit (Win95/NT)",
          "message information: Encryption Process Completed."}));
  ASSERT_FALSE(m_desktop.Progress().empty());
  // The last progress step reports every byte read over a total of 0.
  EXPECT_EQ(m_desktop.Progress().back(), "standard input " + std::to_string(content.size()) + "/0");

  m_desktop.ClearRecord();
  m_app.options.DeleteCryptAfterDecryption = 0;
  m_desktop.AnswerDecryptPassword("pw");
  m_desktop.AnswerUnnamedTarget(std::nullopt);
  EXPECT_EQ(OnFileDecrypt(m_app, m_desktop, crypt), Outcome::Cancelled);
  // Only the crypt and the input remain: the cancel at the name question wrote nothing.
  EXPECT_EQ(FolderEntries(m_dir.Path()), (std::vector<std::string>{"in.crp", "input"}));

  m_desktop.ClearRecord();
  m_desktop.AnswerDecryptPassword("pw");
  m_desktop.AnswerUnnamedTarget(Path("out"));
  EXPECT_EQ(OnFileDecrypt(m_app, m_desktop, crypt), Outcome::Completed);
  EXPECT_EQ(
      m_desktop.Record(),
      (Lines{"decrypt password (Strong)", DerivationMeterLine(crypt), "meter closed",
             "unnamed target: " + crypt,
             MeterLine("Decrypting File:", crypt, Path("out"), "Using Strong Decryption Method"),
             "meter closed", "message information: Decryption Process Completed."}));
  EXPECT_TRUE(ReadFileBytes(Path("out")) == content);
}

// The classic format records one file's length: standard input is refused before anything is
// written.
TEST_F(StreamCrypts, ClassicMethodsRefuseStandardInput) {
  WriteFileBytes(Path("input"), "abc");
  m_app.options.EncryptionMethod = "Secure";
  m_desktop.AnswerEncryptNames(FileNames{kStandardStreamName, Path("in.crp")});
  m_desktop.AnswerEncryptPassword("pw");
  WithStandardInput(Path("input"), [&] {
    EXPECT_EQ(OnFileEncrypt(m_app, m_desktop, kStandardStreamName), Outcome::Refused);
  });
  EXPECT_EQ(m_desktop.Record().back(),
            "message exclamation: Only the Strong method holds standard input: choose Strong to "
            "encrypt it.");
  EXPECT_FALSE(FileExists(Path("in.crp")));
}

}  // namespace
}  // namespace quorvane::test
