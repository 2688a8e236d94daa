// Start-up, drops and -Unregister through the program's own dialogs and message boxes.
#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include <filesystem>

#include "AppTest.h"
#include "app/CMainFrame.h"
#include "app/CommandIds.h"
#include "dialogs/CDecryptPasswordDlg.h"
#include "dialogs/CEncryptNamesDlg.h"
#include "support/CryptBytes.h"

namespace quorvane::test {
namespace {

using ::testing::ElementsAre;

using RealDialogsTest = AppTest;

// Every message box carries the caption (the script checks it) and its icon.
TEST_F(RealDialogsTest, MessageBoxesCarryTheApplicationTitle) {
  // The script records one message box. Start arms it before the application runs, because the box
  // opens during start-up.
  ModalScript script;
  script.Message();
  script.Start();
  // A path that does not exist is passed as a dropped file. The error is reported and the main
  // window still opens afterwards.
  CQuorvaneApp& app = StartWithDialogs({m_dir / "no such file"});
  EXPECT_THAT(script.Messages(),
              ElementsAre("critical: Unable to open dragged-and-dropped file for processing."));
  ASSERT_NE(app.MainFrame(), nullptr);
  EXPECT_TRUE(app.MainFrame()->isVisible());
}

TEST_F(RealDialogsTest, UnregisterReportsInABoxWithTheApplicationTitle) {
  ModalScript script;
  script.Message();
  script.Start();
  CQuorvaneApp& app = StartWithDialogs({"-Unregister"});
  EXPECT_EQ(app.MainFrame(), nullptr);
  EXPECT_THAT(script.Messages(),
              ElementsAre("information: System registry entries have been removed and the INI "
                          "file (if any) was deleted."));
}

// The user's own entry stays, and the box names it.
TEST_F(RealDialogsTest, UnregisterNamesTheUsersFilesItLeaves) {
  // An entry the user wrote sits at the path the program's own entry would use.
  const std::string entry = m_paths.dataHome + "/" + kDesktopEntryFile;
  std::filesystem::create_directories(std::filesystem::path(entry).parent_path());
  const std::string mine = "[Desktop Entry]\nType=Application\nName=Mine\nExec=/opt/mine %f\n";
  WriteFileBytes(entry, mine);
  ModalScript script;
  // The box is grabbed before OK is pressed, so the screenshot shows it as the user sees it.
  script.MessageThen([](QMessageBox* box) {
    QDir().mkpath(QUORVANE_BINARY_DIR "/screenshots");
    box->grab().save(QUORVANE_BINARY_DIR "/screenshots/unregister-leaves-users-files.png");
    box->button(QMessageBox::Ok)->click();
  });
  script.Start();
  StartWithDialogs({"-Unregister"});
  EXPECT_THAT(script.Messages(),
              ElementsAre("warning: Not all of the system registry entries (or INI file) were "
                          "removed.\n\nLeft in place:\n" +
                          entry));
  // The user's entry must be left unchanged, byte for byte.
  EXPECT_EQ(ReadFileBytes(entry), mine);
}

// Cancelling the names ends the run without a word.
TEST_F(RealDialogsTest, ANamedPlainFileOpensTheEncryptionNamesWithTheSourceLocked) {
  const std::string plain = MakeFile("plain.txt", "text");
  QString source;
  bool sourceEnabled = true;
  bool windowShown = false;
  ModalScript script;
  // The dialog is matched by its caption, and the callback runs while the dialog is modal.
  script.Dialog("Specify File Names (Encrypting)", [&](QWidget* dialog) {
    EXPECT_NE(qobject_cast<CEncryptNamesDlg*>(dialog), nullptr);
    windowShown = m_app->MainFrame() && m_app->MainFrame()->isVisible();
    // If the named edit is missing, source stays empty and sourceEnabled stays true, so both
    // expectations below fail instead of crashing.
    if (auto* edit = dialog->findChild<QLineEdit*>("edit1009")) {
      source = edit->text();
      sourceEnabled = edit->isEnabled();
    }
    CloseModal(dialog);
  });
  script.Start();
  StartWithDialogs({"-p", plain});
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(source.toStdString(), plain);
  EXPECT_FALSE(sourceEnabled);
  // The named file is handled with the main window already on the screen.
  EXPECT_TRUE(windowShown);
}

TEST_F(RealDialogsTest, ANamedCryptOpensTheDecryptionPasswordFirst) {
  // A file holding kCryptProbe is taken as a crypt, so the decryption password dialog is the first
  // thing asked.
  const std::string crypt = MakeFile("a.bin", kCryptProbe);
  ModalScript script;
  script
      .Dialog("Enter Decryption Password",
              [](QWidget* dialog) {
                EXPECT_NE(qobject_cast<CDecryptPasswordDlg*>(dialog), nullptr);
                CloseModal(dialog);
              })
      .Message();
  script.Start();
  StartWithDialogs({crypt});
  EXPECT_THAT(script.Messages(), ElementsAre("information: Decryption Operation Cancelled."));
}

TEST_F(RealDialogsTest, ADropOnAMaximisedWindowRestoresItBeforeTheDialog) {
  const std::string plain = MakeFile("plain.txt", "text");
  CQuorvaneApp& app = StartWithDialogs({});
  // ProcessEvents lets the maximised state take effect before the ASSERT reads it.
  app.MainFrame()->showMaximized();
  ProcessEvents();
  ASSERT_TRUE(app.MainFrame()->isMaximized());
  bool maximisedAtDialog = true;
  ModalScript script;
  script.Dialog("Specify File Names (Encrypting)", [&](QWidget* dialog) {
    // This is read while the dialog is modal, after drop handling has begun but before it returns.
    maximisedAtDialog = app.MainFrame()->isMaximized();
    CloseModal(dialog);
  });
  script.Start();
  app.OnDropFiles(plain);
  EXPECT_TRUE(script.Done());
  EXPECT_FALSE(maximisedAtDialog);
  EXPECT_TRUE(app.MainFrame()->isVisible());
}

// A wrong password brings the dialog back, empty and naming the crypt, up to three tries; the
// right one at the second try decrypts.
TEST_F(RealDialogsTest, AWrongPasswordBringsTheDialogBackUpToThreeTries) {
  // A crypt made with password Right1 around the text "data"; decrypting it writes report.txt into
  // m_dir.
  const std::string crypt = MakeFile("report.crp", CryptFileBytes("report.txt", "Right1", "data"));
  const char kWrong[] = "warning: The password you gave for this file is incorrect.";
  for (const bool rightAtLast : {false, true}) {
    SCOPED_TRACE(rightAtLast ? "the right one at the second try" : "three wrong ones");
    // The third entry is typed only in the three-wrong pass. When the right password comes second,
    // only two dialogs are scripted.
    std::vector<std::string> typed = {"wrong", rightAtLast ? "Right1" : "also wrong", "wrong"};
    std::vector<std::string> shown;  // each dialog's field as it opened, and the crypt it named
    ModalScript script;
    // Each attempt scripts a dialog and then the message that follows it. In the successful pass
    // only the first message's text is checked.
    for (std::size_t attempt = 0; attempt < (rightAtLast ? 2u : 3u); ++attempt) {
      script
          .Dialog(
              "Enter Decryption Password",
              [&, attempt](QWidget* dialog) {
                auto* field = dialog->findChild<QLineEdit*>("edit1022");
                auto* named = dialog->findChild<QLabel*>("cryptLabel");
                ASSERT_TRUE(field && named);
                // Records the field as it opened, which must be empty, together with the label's
                // tooltip. An expected entry is therefore "|Crypt: " followed by the path.
                shown.push_back(field->text().toStdString() + "|" + named->toolTip().toStdString());
                field->setText(QString::fromStdString(typed[attempt]));
                dialog->findChild<QAbstractButton*>("IDOK")->click();
              })
          .Message();
    }
    script.Start();
    StartWithDialogs({crypt});
    const std::string named = "|Crypt: " + crypt;
    if (rightAtLast) {
      EXPECT_EQ(shown, (std::vector<std::string>{named, named}));
      ASSERT_EQ(script.Messages().size(), 2u);
      EXPECT_EQ(script.Messages()[0], kWrong);
      EXPECT_EQ(ReadFileBytes(m_dir / "report.txt"), "data");
    } else {
      EXPECT_EQ(shown, (std::vector<std::string>{named, named, named}));
      EXPECT_THAT(script.Messages(), ElementsAre(kWrong, kWrong, kWrong));
      EXPECT_FALSE(std::filesystem::exists(m_dir / "report.txt"));
    }
    // Ends this pass's application so the next pass starts afresh. Because the three-wrong pass
    // runs first, report.txt cannot already exist when it is checked as absent.
    m_app.reset();
  }
}

// The upgrade's first dialog asks for the crypt's current password by its name.
TEST_F(RealDialogsTest, TheUpgradeAsksForTheCurrentPasswordOfTheCrypt) {
  const std::string crypt = MakeFile("report.crp", CryptFileBytes("report.txt", "Right1", "data"));
  ModalScript script;
  // CloseModal is passed directly as the callback. The caption names the crypt by file name, not
  // by full path.
  script.Dialog("Current password of report.crp", CloseModal).Message();
  script.Start();
  StartWithDialogs({"-upgrade", crypt});
  EXPECT_THAT(script.Messages(), ElementsAre("information: Upgrade Cancelled."));
}

}  // namespace
}  // namespace quorvane::test
