/*
 * Provides the shared fixture and helpers for the operation tests. The fixtures clear write faults
 * and Strong key-derivation limits at tear-down. The crypt helpers run Encrypt and Decrypt on an
 * AppState and ScriptedDesktop of their own, so the fixture's m_app and Record() are left
 * untouched. The remaining functions build the exact lines Record() is expected to hold for
 * meters, statistics and wipes. StrongOpsTest clears its limits and then calls OpsTest::TearDown,
 * so the pending-name check runs for both fixtures.
 */
#include "OpsFixture.h"

#include "format/PasswordSignature.h"
#include "methods/StrongCrypto.h"
#include "platform/CFile.h"
#include "support/FileFaults.h"
#include "support/StrongParameters.h"

namespace quorvane::test {

// Clears any write fault a test set so it cannot reach the next test, and fails the test if a
// command left m_app's pending file name set.
void OpsTest::TearDown() {
  SetWriteFault(std::nullopt);
  EXPECT_TRUE(m_app.m_strPendingFile.empty()) << "the pending name was left set";
}

void StrongOpsTest::SetUp() {
  // Small limits keep new Strong crypts quick to make; the text DerivationMeterLine builds has to
  // match whatever limits are set here.
  SetNewCryptLimits(strong::Limits{1, 64});
}

void StrongOpsTest::TearDown() {
  // The limits are cleared first, then the base class's fault reset and pending-name check run.
  SetNewCryptLimits(std::nullopt);
  OpsTest::TearDown();
}

void OpsTest::MakeCrypt(const std::string& original, const std::string& crypt,
                        const std::string& password, const std::string& method) {
  // Delegates to the free helper, so neither m_app nor m_desktop sees the encryption.
  MakeCryptQuietly(original, crypt, password, method);
}

void MakeCryptQuietly(const std::string& original, const std::string& crypt,
                      const std::string& password, const std::string& method) {
  AppState maker;
  maker.options.EncryptionMethod = method;
  // Statistics are off, so the throwaway desktop needs no answer for that dialog.
  maker.options.AlwaysShowStats = 0;
  ScriptedDesktop quiet;
  quiet.AnswerEncryptNames(FileNames{original, crypt});
  quiet.AnswerEncryptPassword(password);
  // Any method text containing "Trash", such as "Trashed", brings up a confirmation that must be
  // answered for the run to go on.
  if (method.find("Trash") != std::string::npos) quiet.AnswerConfirm(true);
  // An ASSERT in a void helper returns only from the helper; the calling test still fails, but it
  // keeps running.
  ASSERT_EQ(OnFileEncrypt(maker, quiet, ""), Outcome::Completed);
}

Outcome OpsTest::DecryptInto(const std::string& crypt, const std::string& target,
                             const std::string& password) {
  AppState reader;
  // A new decryption name must be allowed for target to be used, and the crypt is kept so the test
  // can decrypt it again.
  reader.options.AllowNewDecryptionName = 1;
  reader.options.DeleteCryptAfterDecryption = 0;
  ScriptedDesktop quiet;
  quiet.AnswerDecryptNames(FileNames{crypt, target});
  quiet.AnswerDecryptPassword(password);
  return RunCommand(OnFileDecrypt, reader, quiet);
}

std::string MeterLine(const std::string& caption, const std::string& source,
                      const std::string& target, const std::string& methodLine) {
  // Fields are joined with " | " after a "meter: " prefix; an empty target still leaves its
  // separators in place.
  return "meter: " + caption + " | " + source + " | " + target + " | " + methodLine;
}

std::string DerivationMeterLine(const std::string& shownPath) {
  return MeterLine("Deriving the key from your password...", shownPath, "",
                   "Argon2id: 1 MiB of memory, 1 passes");
}

std::size_t HeaderLength(const std::string& originalName, const std::string& password) {
  // A fixed 17 bytes, plus the signature made from the password, plus the bytes of the original
  // name. For "a.txt" that is 22 plus the signature's size.
  return 17 + MakePasswordSignature(password).size() + originalName.size();
}

std::string StatisticsLine(const std::string& cryptName, const std::string& originalName,
                           std::uint64_t originalSize, const std::string& password,
                           const std::string& methodLabel) {
  // The crypt size is the header plus the body. With a 100-byte original and a 40-byte header, the
  // line shows 140, the name, 100, the label, 40, then the fixed version text.
  const std::size_t header = HeaderLength(originalName, password);
  return "statistics: " + cryptName + " | " + std::to_string(header + originalSize) + " | " +
         originalName + " | " + std::to_string(originalSize) + " | " + methodLabel + " | " +
         std::to_string(header) + " | 1.0, 32-Bit (Win95/NT)";
}

std::vector<std::string> WipeLines() {
  // One whole wipe, in order: the meter opens, the bar and pass labels advance to 100, and the
  // meter closes.
  return {"wipe meter",        "wipe bar 33",  "wipe label Pass 2", "wipe bar 50",
          "wipe label Pass 3", "wipe bar 100", "wipe closed"};
}

bool NotHeldOpen(const std::string& fileName) {
  // Opening with shareExclusive succeeds only when no other handle has the file, so Open's result
  // is the answer.
  CFile file;
  return file.Open(fileName, CFile::modeRead | CFile::shareExclusive);
}

}  // namespace quorvane::test
