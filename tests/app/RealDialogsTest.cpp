// Start-up, drops and -Unregister through the program's own dialogs and message boxes.
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>

#include <filesystem>

#include "AppTest.h"
#include "app/CMainFrame.h"
#include "app/CommandIds.h"

namespace quorvane::test {
namespace {

using ::testing::ElementsAre;

using RealDialogsTest = AppTest;

TEST_F(RealDialogsTest, MessageBoxesCarryTheApplicationTitle) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  ModalWatcher watcher([&](QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) icon = box->icon();
    ModalWatcher::Close(modal);
  });
  CQuorvaneApp& app = StartWithDialogs({m_dir / "no such file"});
  EXPECT_THAT(watcher.Seen(),
              ElementsAre("messageBox | Quorvane 1.0 | Unable to open dragged-and-dropped file "
                          "for processing."));
  EXPECT_EQ(icon, QMessageBox::Critical);
  ASSERT_NE(app.MainFrame(), nullptr);
  EXPECT_TRUE(app.MainFrame()->isVisible());
}

TEST_F(RealDialogsTest, UnregisterReportsInABoxWithTheApplicationTitle) {
  ModalWatcher watcher(&ModalWatcher::Close);
  CQuorvaneApp& app = StartWithDialogs({"-Unregister"});
  EXPECT_EQ(app.MainFrame(), nullptr);
  EXPECT_THAT(watcher.Seen(),
              ElementsAre("messageBox | Quorvane 1.0 | System registry entries have been removed "
                          "and the INI file (if any) was deleted."));
}

// The user's own entry stays, and the box names it.
TEST_F(RealDialogsTest, UnregisterNamesTheUsersFilesItLeaves) {
  const std::string entry = m_paths.dataHome + "/" + kDesktopEntryFile;
  std::filesystem::create_directories(std::filesystem::path(entry).parent_path());
  const std::string mine = "[Desktop Entry]\nType=Application\nName=Mine\nExec=/opt/mine %f\n";
  WriteFileBytes(entry, mine);
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  ModalWatcher watcher([&](QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) icon = box->icon();
    QDir().mkpath(QUORVANE_BINARY_DIR "/screenshots");
    modal->grab().save(QUORVANE_BINARY_DIR "/screenshots/unregister-leaves-users-files.png");
    ModalWatcher::Close(modal);
  });
  StartWithDialogs({"-Unregister"});
  EXPECT_THAT(watcher.Seen(),
              ElementsAre("messageBox | Quorvane 1.0 | Not all of the system registry entries (or "
                          "INI file) were removed.\n\nLeft in place:\n" +
                          entry));
  EXPECT_EQ(icon, QMessageBox::Warning);
  EXPECT_EQ(ReadFileBytes(entry), mine);
}

TEST_F(RealDialogsTest, ANamedPlainFileOpensTheEncryptionNamesWithTheSourceLocked) {
  const std::string plain = MakeFile("plain.txt", "text");
  QString source;
  bool sourceEnabled = true;
  bool windowShown = false;
  ModalWatcher watcher([&](QWidget* modal) {
    windowShown = m_app->MainFrame() && m_app->MainFrame()->isVisible();
    if (auto* edit = modal->findChild<QLineEdit*>("edit1009")) {
      source = edit->text();
      sourceEnabled = edit->isEnabled();
    }
    ModalWatcher::Close(modal);
  });
  StartWithDialogs({"-p", plain});
  ASSERT_FALSE(watcher.Seen().empty());
  EXPECT_EQ(watcher.Seen().front(),
            "quorvane::CEncryptNamesDlg | Specify File Names (Encrypting) | ");
  EXPECT_EQ(source.toStdString(), plain);
  EXPECT_FALSE(sourceEnabled);
  // The named file is handled with the main window already on the screen.
  EXPECT_TRUE(windowShown);
}

TEST_F(RealDialogsTest, ANamedCryptOpensTheDecryptionPasswordFirst) {
  const std::string crypt = MakeFile("a.bin", kCryptProbe);
  ModalWatcher watcher(&ModalWatcher::Close);
  StartWithDialogs({crypt});
  ASSERT_FALSE(watcher.Seen().empty());
  EXPECT_EQ(watcher.Seen().front(), "quorvane::CDecryptPasswordDlg | Enter Decryption Password | ");
}

TEST_F(RealDialogsTest, ADropOnAMaximisedWindowRestoresItBeforeTheDialog) {
  const std::string plain = MakeFile("plain.txt", "text");
  CQuorvaneApp& app = StartWithDialogs({});
  app.MainFrame()->showMaximized();
  ProcessEvents();
  ASSERT_TRUE(app.MainFrame()->isMaximized());
  bool maximisedAtDialog = true;
  ModalWatcher watcher([&](QWidget* modal) {
    maximisedAtDialog = app.MainFrame()->isMaximized();
    ModalWatcher::Close(modal);
  });
  app.OnDropFiles(plain);
  ASSERT_FALSE(watcher.Seen().empty());
  EXPECT_EQ(watcher.Seen().front(),
            "quorvane::CEncryptNamesDlg | Specify File Names (Encrypting) | ");
  EXPECT_FALSE(maximisedAtDialog);
  EXPECT_TRUE(app.MainFrame()->isVisible());
}

}  // namespace
}  // namespace quorvane::test
