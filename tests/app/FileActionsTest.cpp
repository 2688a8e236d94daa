// The switches the file managers' actions start the window with: -encrypt, -decrypt, -check and
// -upgrade, each running its command on every file named after it, one after the other.
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "AppTest.h"
#include "app/CMainFrame.h"

namespace quorvane::test {
namespace {

using ::testing::ElementsAre;

class FileActionsTest : public AppTest {
 protected:
  // Classic crypts, which the upgrade takes.
  FileActionsTest() { WriteProfile("[Options]\nEncryptionMethod=Secure\n"); }

  // What a user is asked and told, without the meters and statistics in between.
  std::vector<std::string> PromptsAndMessages() const {
    std::vector<std::string> shown;
    std::copy_if(m_desktop.Record().begin(), m_desktop.Record().end(), std::back_inserter(shown),
                 [](const std::string& line) {
                   return line.rfind("meter", 0) != 0 && line.rfind("statistics", 0) != 0 &&
                          line != "restore window";
                 });
    return shown;
  }
};

const char kEncrypted[] = "message information: Encryption Process Completed.";
const char kDecrypted[] = "message information: Decryption Process Completed.";
const char kCorrect[] = "message information: The password you gave for this file is correct.";
const char kUpgraded[] = "message information: Upgrade Process Completed.";

// One file manager selection through all four commands: encrypted, checked, upgraded to Strong
// and decrypted back, each file in turn with its own dialogs; a file that fails does not stop
// the ones after it.
TEST_F(FileActionsTest, EachSwitchRunsItsCommandOnEveryFileInTurn) {
  const std::string first = MakeFile("first.txt", "the first file");
  const std::string second = MakeFile("second.txt", "the second file");
  const std::string firstCrypt = m_dir / "first.crp";
  const std::string secondCrypt = m_dir / "second.crp";

  m_desktop.AnswerEncryptNames(FileNames{first, firstCrypt});
  m_desktop.AnswerEncryptPassword("secret");
  m_desktop.AnswerEncryptNames(FileNames{second, secondCrypt});
  m_desktop.AnswerEncryptPassword("secret");
  Start({"-encrypt", first, second});
  EXPECT_THAT(PromptsAndMessages(),
              ElementsAre("encrypt names locked=" + first, "encrypt password", kEncrypted,
                          "encrypt names locked=" + second, "encrypt password", kEncrypted));
  ASSERT_TRUE(FileExists(firstCrypt));
  ASSERT_TRUE(FileExists(secondCrypt));

  m_desktop.ClearRecord();
  for (int i = 0; i < 3; ++i) m_desktop.AnswerDecryptPassword("secret");
  Start({"-check", firstCrypt, m_dir / "missing.crp", secondCrypt});
  EXPECT_THAT(PromptsAndMessages(), ElementsAre("decrypt password", kCorrect, "decrypt password",
                                                "message stop: Unable to open file for decryption.",
                                                "decrypt password", kCorrect));

  m_desktop.ClearRecord();
  m_desktop.AnswerDecryptPassword("secret");
  m_desktop.AnswerUpgradePassword("a new password");
  Start({"-upgrade", firstCrypt});
  EXPECT_THAT(
      PromptsAndMessages(),
      ElementsAre("decrypt password", ::testing::StartsWith("upgrade password: "), kUpgraded));

  std::filesystem::remove(first);
  std::filesystem::remove(second);
  m_desktop.ClearRecord();
  m_desktop.AnswerDecryptPassword("a new password");
  m_desktop.AnswerDecryptPassword("secret");
  Start({"-decrypt", firstCrypt, secondCrypt});
  // The upgraded crypt asks for a Strong crypt's password.
  EXPECT_THAT(PromptsAndMessages(),
              ElementsAre("decrypt password (Strong)", kDecrypted, "decrypt password", kDecrypted));
  EXPECT_EQ(ReadFileBytes(first), "the first file");
  EXPECT_EQ(ReadFileBytes(second), "the second file");
}

// The window closed while a file runs: that file ends as it would, and the files not yet started
// are left alone, as the program closes.
TEST_F(FileActionsTest, ClosingTheWindowEndsTheRunBeforeTheNextFile) {
  const std::string first = MakeFile("first.txt", "the first file");
  const std::string second = MakeFile("second.txt", "the second file");
  m_desktop.AnswerEncryptNames(FileNames{first, m_dir / "first.crp"});
  m_desktop.AnswerEncryptPassword("secret");
  m_desktop.OnPercent([this](int) { m_app->MainFrame()->close(); });
  Start({"-encrypt", first, second});
  EXPECT_THAT(PromptsAndMessages(),
              ElementsAre("encrypt names locked=" + first, "encrypt password", kEncrypted));
  EXPECT_FALSE(m_app->MainFrame()->isVisible());
  EXPECT_FALSE(FileExists(m_dir / "second.crp"));
}

// A switch that no file follows starts its command as the menu does, asking for the file; a
// named file before the switches is still dispatched first.
TEST_F(FileActionsTest, ASwitchWithoutAFileAsksAsTheMenuDoes) {
  const std::string plain = MakeFile("plain.txt", "a file");
  m_desktop.AnswerEncryptNames(std::nullopt);
  m_desktop.AnswerEncryptNames(std::nullopt);
  m_desktop.AnswerCryptToUpgrade(std::nullopt);
  Start({plain, "-encrypt", "-check", "-upgrade"});
  EXPECT_THAT(PromptsAndMessages(),
              ElementsAre("encrypt names locked=" + plain, "encrypt names", "upgrade file"));
}

}  // namespace
}  // namespace quorvane::test
