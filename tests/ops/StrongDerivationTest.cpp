// The key derivation inside the commands: a meter of its own with Cancel, and the question
// before a crypt that asks for a costly one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "OpsFixture.h"
#include "format/StrongFormat.h"
#include "support/StrongParameters.h"

namespace quorvane::test {
namespace {

constexpr char kDeriving[] = "Deriving the key from your password...";

class StrongDerivation : public OpsTest {
 protected:
  void SetUp() override { m_app.options.AlwaysShowStats = 0; }
  void TearDown() override {
    SetNewCryptLimits(std::nullopt);
    OpsTest::TearDown();
  }
};

// Cancel on the derivation's meter ends the command as a cancel on the copy's meter does, and
// nothing is written: the derivation's own thread finishes alone.
TEST_F(StrongDerivation, CancelDuringTheDerivationEndsTheCommand) {
  // Slow enough that the meter is looked at before the key is there.
  SetNewCryptLimits(strong::Limits{2, 256 * 1024});
  const std::string original = Path("notes.txt");
  const std::string crypt = Path("notes.crp");
  WriteFileBytes(original, "words");

  m_app.options.EncryptionMethod = "Strong";
  m_desktop.AnswerEncryptNames(FileNames{original, crypt});
  m_desktop.AnswerEncryptPassword("pw");
  m_desktop.CancelMeterAtPercent(0, kDeriving);
  EXPECT_EQ(OnFileEncrypt(m_app, m_desktop, ""), Outcome::Cancelled);
  EXPECT_EQ(m_desktop.Record(),
            (std::vector<std::string>{
                "encrypt names", "encrypt password (Strong)",
                MeterLine(kDeriving, original, "", "Argon2id: 256 MiB of memory, 2 passes"),
                "meter closed", "message stop: Cancelling Encryption"}));
  EXPECT_FALSE(FileExists(crypt));
  EXPECT_TRUE(TemporariesIn(m_dir.Path()).empty());

  // The same crypt's own parameters make its decryption's derivation as slow.
  MakeCrypt(original, crypt, "pw", "Strong");
  std::filesystem::remove(original);
  m_desktop.ClearRecord();
  m_desktop.AnswerDecryptPassword("pw");
  m_desktop.CancelMeterAtPercent(0, kDeriving);
  EXPECT_EQ(OnFileDecrypt(m_app, m_desktop, crypt), Outcome::Cancelled);
  EXPECT_EQ(m_desktop.Record().back(), "message stop: Cancelling Decryption.");
  EXPECT_FALSE(FileExists(original));
  EXPECT_TRUE(FileExists(crypt));
}

// A crypt that asks for more than four passes over 1 GiB is opened only on Yes: on No nothing
// more happens, not even the derivation.
TEST_F(StrongDerivation, ACostlyCryptAsksFirst) {
  SetNewCryptLimits(strong::Limits{1, 64});
  const std::string original = Path("c.txt");
  const std::string crypt = Path("c.crp");
  WriteFileBytes(original, "words");
  MakeCrypt(original, crypt, "pw", "Strong");
  std::filesystem::remove(original);
  // 16 passes over 1 GiB, the most a header may ask.
  std::string bytes = ReadFileBytes(crypt);
  bytes[strong::kPassesOffset] = 16;
  const std::uint32_t gib = 1024 * 1024;
  for (int i = 0; i < 4; ++i) {
    bytes[strong::kMemoryOffset + static_cast<std::size_t>(i)] = static_cast<char>(gib >> (8 * i));
  }
  WriteFileBytes(crypt, bytes);

  m_desktop.AnswerDecryptPassword("pw");
  m_desktop.AnswerCostlyCrypt(false);
  EXPECT_EQ(OnFileDecrypt(m_app, m_desktop, crypt), Outcome::Cancelled);
  EXPECT_EQ(m_desktop.Record(), (std::vector<std::string>{"decrypt password (Strong)",
                                                          "costly crypt: 28 s, 1024 MiB"}));
  EXPECT_EQ(ReadFileBytes(crypt), bytes);

  // Yes pays it: the derivation starts under its meter (cancelled here at once; its thread
  // ends with the test's process).
  m_desktop.ClearRecord();
  m_desktop.AnswerDecryptPassword("pw");
  m_desktop.AnswerCostlyCrypt(true);
  m_desktop.CancelMeterAtPercent(0, kDeriving);
  EXPECT_EQ(OnFileDecrypt(m_app, m_desktop, crypt), Outcome::Cancelled);
  EXPECT_EQ(m_desktop.Record(),
            (std::vector<std::string>{
                "decrypt password (Strong)", "costly crypt: 28 s, 1024 MiB",
                MeterLine(kDeriving, crypt, "", "Argon2id: 1024 MiB of memory, 16 passes"),
                "meter closed", "message stop: Cancelling Decryption."}));
  EXPECT_FALSE(FileExists(original));
}

}  // namespace
}  // namespace quorvane::test
