// A wrong password brings the password dialog back, naming the crypt, up to a person's tries;
// the upgrade asks for the crypt's current password, then the new one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "OpsFixture.h"

namespace quorvane::test {
namespace {

using Lines = std::vector<std::string>;

// The message shown after each wrong password, before the dialog comes back.
const char kWrong[] = "message exclamation: The password you gave for this file is incorrect.";

// Derives from StrongOpsTest so the Strong crypts made in these tests use the small, quick
// derivation limits.
class PasswordTries : public StrongOpsTest {
 protected:
  void SetUp() override {
    StrongOpsTest::SetUp();
    // The desktop's allowed tries set here are why three wrong answers end the command in the
    // tests below.
    m_desktop.SetPasswordTries(kPasswordTries);
  }

  // A crypt of the method under "Right1" whose original is gone; the original's bytes.
  std::string MakeLoneCrypt(const std::string& method) {
    const std::string content = SampleBytes(70000);
    WriteFileBytes(Path("a.txt"), content);
    // Made on a desktop of its own, so m_desktop's Record() starts with the decryption under test.
    MakeCryptQuietly(Path("a.txt"), Path("a.crp"), "Right1", method);
    // With the original gone, decrypting to its stored name finds nothing there and needs no
    // replace answer.
    std::filesystem::remove(Path("a.txt"));
    return content;
  }

  // The prompts' tries, each checked to name the crypt.
  std::vector<int> Attempts(const ScriptedDesktop& desktop, bool upgrade = false) const {
    std::vector<int> attempts;
    // Each prompt must name a.crp and carry the expected upgrade flag. The attempt numbers are
    // returned in order.
    for (const PasswordPrompt& prompt : desktop.DecryptPrompts()) {
      EXPECT_EQ(prompt.cryptName, Path("a.crp"));
      EXPECT_EQ(prompt.upgrade, upgrade);
      attempts.push_back(prompt.attempt);
    }
    return attempts;
  }

  // The first prompts and messages of a desktop's Record() (no meters).
  static Lines FirstLines(const ScriptedDesktop& desktop, std::size_t count) {
    Lines lines;
    for (const std::string& line : desktop.Record()) {
      // Meter lines are skipped. Collecting stops at count, but the loop still walks the whole
      // record.
      if (lines.size() < count && line.rfind("meter", 0) != 0) lines.push_back(line);
    }
    return lines;
  }
};

TEST_F(PasswordTries, AWrongPasswordThenTheRightOneDecrypts) {
  for (const char* method : {"Secure", "Strong"}) {
    SCOPED_TRACE(method);
    const std::string content = MakeLoneCrypt(method);
    const std::string prompt =
        std::string(method) == "Strong" ? "decrypt password (Strong)" : "decrypt password";
    // A fresh desktop for each method gives each run an empty record and its own answers.
    ScriptedDesktop desktop;
    desktop.SetPasswordTries(kPasswordTries);
    desktop.AnswerDecryptPassword("wrong");
    desktop.AnswerDecryptPassword("Right1");
    EXPECT_EQ(OnFileDecrypt(m_app, desktop, Path("a.crp")), Outcome::Completed);
    EXPECT_EQ(ReadFileBytes(Path("a.txt")), content);
    // The prompt, the wrong-password message and the prompt again, whose text shows the crypt's
    // method.
    EXPECT_EQ(FirstLines(desktop, 3), (Lines{prompt, kWrong, prompt}));
    EXPECT_EQ(Attempts(desktop), (std::vector<int>{1, 2}));
    // Both files are removed so the next method's MakeLoneCrypt starts from an empty folder.
    std::filesystem::remove(Path("a.txt"));
    std::filesystem::remove(Path("a.crp"));
  }
}

TEST_F(PasswordTries, ThreeWrongPasswordsEndTheCommandAndCancelEndsItAtAnyTry) {
  MakeLoneCrypt("Secure");
  const std::string before = ReadFileBytes(Path("a.crp"));
  for (const char* answer : {"wrong", "also wrong", "still wrong"})
    m_desktop.AnswerDecryptPassword(answer);
  // The third wrong answer ends the command as Refused, with no fourth prompt, no output file and
  // the crypt's bytes unchanged.
  EXPECT_EQ(OnFileDecrypt(m_app, m_desktop, Path("a.crp")), Outcome::Refused);
  EXPECT_EQ(m_desktop.Record(), (Lines{"decrypt password", kWrong, "decrypt password", kWrong,
                                       "decrypt password", kWrong}));
  EXPECT_EQ(Attempts(m_desktop), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(std::filesystem::exists(Path("a.txt")));
  EXPECT_EQ(ReadFileBytes(Path("a.crp")), before);

  ScriptedDesktop desktop;
  desktop.SetPasswordTries(kPasswordTries);
  desktop.AnswerDecryptPassword("wrong");
  // An empty answer is Cancel; it ends the command at the second try with the cancel message
  // instead of another wrong-password message.
  desktop.AnswerDecryptPassword(std::nullopt);
  EXPECT_EQ(OnFileDecrypt(m_app, desktop, Path("a.crp")), Outcome::Cancelled);
  EXPECT_EQ(desktop.Record(), (Lines{"decrypt password", kWrong, "decrypt password",
                                     "message information: Decryption Operation Cancelled."}));
  EXPECT_FALSE(std::filesystem::exists(Path("a.txt")));
}

TEST_F(PasswordTries, TheUpgradeAsksForTheCurrentPasswordOfTheCryptThenTheNewOne) {
  const std::string content = MakeLoneCrypt("Secure");
  m_desktop.AnswerDecryptPassword("wrong");
  m_desktop.AnswerDecryptPassword("Right1");
  // The first two answers go to the current-password prompts, and this one to the prompt for the
  // Strong crypt's new password.
  m_desktop.AnswerUpgradePassword("Fresh and new words 9");
  EXPECT_EQ(OnFileUpgrade(m_app, m_desktop, Path("a.crp")), Outcome::Completed);
  EXPECT_EQ(FirstLines(m_desktop, 4),
            (Lines{"decrypt password", kWrong, "decrypt password",
                   "upgrade password: The old password is given away by the classic crypt's "
                   "signature, so the Strong crypt needs a new one."}));
  // Both prompts for the current password carry the upgrade flag.
  EXPECT_EQ(Attempts(m_desktop, true), (std::vector<int>{1, 2}));
  // The new-password dialog was asked once, for a.crp itself, so the upgraded crypt keeps its
  // name.
  EXPECT_EQ(m_desktop.NewPasswordCrypts(), Lines{Path("a.crp")});
  // The upgraded crypt opens with the new password.
  EXPECT_EQ(DecryptInto(Path("a.crp"), Path("b.txt"), "Fresh and new words 9"), Outcome::Completed);
  // Decrypting with the new password gives back the bytes the classic crypt held.
  EXPECT_EQ(ReadFileBytes(Path("b.txt")), content);
}

// The encryption's password dialog names the crypt it makes.
TEST_F(PasswordTries, TheEncryptionPasswordNamesTheCryptItMakes) {
  WriteFileBytes(Path("a.txt"), "text");
  m_desktop.AnswerEncryptNames(FileNames{Path("a.txt"), Path("made.crp")});
  m_desktop.AnswerEncryptPassword("Right1");
  EXPECT_EQ(OnFileEncrypt(m_app, m_desktop, ""), Outcome::Completed);
  // The encryption's password dialog names made.crp, the crypt it makes, not the original.
  EXPECT_EQ(m_desktop.NewPasswordCrypts(), Lines{Path("made.crp")});
}

}  // namespace
}  // namespace quorvane::test
