// The window program on a real X server with a window manager, as a user starts it from the file
// manager: where its dialogs land and the titles the window manager shows.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <functional>

#include "AppTest.h"
#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "app/QtDesktop.h"
#include "dialogs/CDecryptNamesDlg.h"
#include "dialogs/CDecryptPasswordDlg.h"
#include "dialogs/CEncryptNamesDlg.h"
#include "dialogs/CEncryptPasswordDlg.h"
#include "dialogs/COptionsDlg.h"
#include "dialogs/CProgressDlg.h"
#include "dialogs/CStatsDlg.h"
#include "dialogs/CWipeDlg.h"
#include "dialogs/HelpWindow.h"
#include "ops/Commands.h"

#ifdef QUORVANE_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace quorvane::test {
namespace {

#ifdef QUORVANE_HAVE_X11
Display* XDisplay() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->display() : nullptr;
}

// A UTF-8 text property of a window, as the window manager reads it.
std::string TextProperty(unsigned long window, const char* name) {
  Display* display = XDisplay();
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string value;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False,
                         AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
      data) {
    value.assign(reinterpret_cast<const char*>(data), count);
    XFree(data);
  }
  return value;
}

bool WindowManagerRuns() {
  Display* display = XDisplay();
  return display && !TextProperty(DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK").empty();
}
#endif

// Waits until the window manager has shown a window and the frame has settled.
void WaitUntilShown(QWidget* window) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 3000 && !(window->windowHandle() && window->windowHandle()->isExposed()))
    QTest::qWait(10);
  QTest::qWait(150);
}

void SaveScreen(const char* name) {
  QDir().mkpath(QUORVANE_BINARY_DIR "/screenshots");
  QGuiApplication::primaryScreen()->grabWindow(0).save(
      QStringLiteral(QUORVANE_BINARY_DIR "/screenshots/%1.png").arg(QLatin1String(name)));
}

// The part of the screen around the given frame, a little wider.
void SaveScreenAround(const QRect& frame, const std::string& name) {
  QDir().mkpath(QUORVANE_BINARY_DIR "/screenshots");
  const QRect area = frame.adjusted(-12, -12, 12, 12);
  QGuiApplication::primaryScreen()
      ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
      .save(QStringLiteral(QUORVANE_BINARY_DIR "/screenshots/%1.png")
                .arg(QString::fromStdString(name)));
}

class UnderWindowManager : public AppTest {
 protected:
  void SetUp() override {
#ifdef QUORVANE_HAVE_X11
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !WindowManagerRuns())
      GTEST_SKIP() << "needs an X server with a window manager";
#else
    GTEST_SKIP() << "built without X11";
#endif
  }
};

#ifdef QUORVANE_HAVE_X11
using ::testing::ElementsAre;

// Started with a crypt, the password dialog and the message after it stand over the main
// window, and the window manager shows each one's own caption and nothing else.
TEST_F(UnderWindowManager, StartedWithAFileTheDialogsStandOverTheWindowWithExactTitles) {
  const std::string crypt = MakeFile("letter.crp", kCryptProbe);
  struct Seen {
    std::string title;
    QRect frame;
  };
  std::vector<Seen> seen;
  QRect mainFrame;
  std::string mainTitle;
  // Looks at a dialog as the window manager shows it, then closes it.
  const auto record = [&](QWidget* modal, const char* shot) {
    WaitUntilShown(modal);
    QWidget* main = modal->parentWidget() ? modal->parentWidget()->window() : nullptr;
    if (main) {
      mainFrame = main->frameGeometry();
      mainTitle = TextProperty(main->winId(), "_NET_WM_NAME");
    }
    seen.push_back({TextProperty(modal->winId(), "_NET_WM_NAME"), modal->frameGeometry()});
    SaveScreen(shot);
    CloseModal(modal);
  };
  ModalScript script;
  script
      .Dialog("Enter Decryption Password",
              [&](QWidget* modal) { record(modal, "wm-started-with-crypt-password"); })
      .MessageThen([&](QMessageBox* box) { record(box, "wm-started-with-crypt-message"); });
  script.Start();
  StartWithDialogs({crypt});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_THAT(script.Messages(), ElementsAre("information: Decryption Operation Cancelled."));
  EXPECT_EQ(mainTitle, "Untitled - Quorvane");
  EXPECT_EQ(seen[0].title, "Enter Decryption Password");
  EXPECT_EQ(seen[1].title, "Quorvane 1.0");
  for (const Seen& window : seen) {
    SCOPED_TRACE(window.title);
    EXPECT_TRUE(mainFrame.contains(window.frame.center()))
        << "the dialog is not over the main window";
  }
}

// The operation meter stands over the main window wherever the window manager put it.
TEST_F(UnderWindowManager, TheMeterStandsOverTheMainWindow) {
  CQuorvaneApp& app = StartWithDialogs({});
  CMainFrame* main = app.MainFrame();
  main->move(260, 180);
  WaitUntilShown(main);
  CProgressDlg meter(main);
  meter.Begin("Encrypting File:", "/home/ada/report.txt", "/home/ada/report.crp",
              "Using Secure Encryption Method");
  WaitUntilShown(&meter);
  SaveScreen("wm-progress-meter-over-window");
  EXPECT_GT(main->frameGeometry().left(), 100) << "the window manager ignored the move";
  EXPECT_TRUE(main->frameGeometry().contains(meter.frameGeometry().center()));
  meter.DestroyWindow();
}

// Every dialog, message box, meter, the chooser and the guide, framed by the window manager over
// the main window, with the window manager's title the dialog's own; a picture of each goes to
// the screenshots folder ("wm-de-..." when the locale is German) to be looked at.
TEST_F(UnderWindowManager, EveryDialogStandsOverTheMainWindowWithItsOwnTitle) {
  CQuorvaneApp& app = StartWithDialogs({});
  CMainFrame* main = app.MainFrame();
  WaitUntilShown(main);
  const std::string prefix = QLocale().language() == QLocale::German ? "wm-de-" : "wm-";
  std::string name;
  std::vector<std::string> shot;
  const auto look = [&](QWidget* window, bool over = true) {
    SCOPED_TRACE(name);
    WaitUntilShown(window);
    EXPECT_EQ(TextProperty(window->winId(), "_NET_WM_NAME"), window->windowTitle().toStdString());
    EXPECT_EQ(main->frameGeometry().contains(window->frameGeometry().center()), over)
        << (over ? "not over the main window" : "over the main window");
    SaveScreenAround(main->frameGeometry().united(window->frameGeometry()), prefix + name);
    shot.push_back(name);
  };
  // Runs one modal window to its end: it must be the only one, and is looked at and closed.
  const auto modal = [&](const char* what, const std::function<void()>& run) {
    name = what;
    ModalScript script;
    script.Window([](QWidget*) { return true; },
                  [&](QWidget* window) {
                    look(window);
                    CloseModal(window);
                  },
                  what);
    script.Start();
    run();
  };

  QtDesktop desktop(main);
  modal("encrypt-names", [&] { CEncryptNamesDlg(main).exec(); });
  modal("decrypt-names", [&] { CDecryptNamesDlg(true, main).exec(); });
  // The password dialogs as the commands show them, naming their crypt.
  const std::string crypt = "/home/ada/report.crp";
  modal("encrypt-password", [&] { desktop.AskEncryptPassword(PasswordKind::Classic, crypt); });
  modal("encrypt-password-strong", [&] {
    CEncryptPasswordDlg strong(main, PasswordKind::Strong);
    strong.findChild<QLineEdit*>(QStringLiteral("edit1015"))->setText("kestrel harbour");
    strong.exec();
  });
  modal("decrypt-password", [&] { desktop.AskDecryptPassword({PasswordKind::Classic, crypt}); });
  modal("upgrade-current-password", [&] {
    PasswordPrompt prompt{PasswordKind::Classic, crypt};
    prompt.upgrade = true;
    desktop.AskDecryptPassword(prompt);
  });
  modal("upgrade-password", [&] { desktop.AskUpgradePassword(kNewPasswordReasonText, crypt); });
  modal("options", [&] {
    COptionsDlg options(main);
    options.EncryptionMethod = "Strong";
    options.AlwaysShowStats = 1;
    options.exec();
  });
  modal("statistics", [&] {
    CStatsDlg stats(main);
    stats.SetStatistics(
        {"/home/ada/letters/report-2026.crp", 1048671, "report-2026.odt", 1048576, 2, 95, 1});
    stats.exec();
  });
  modal("about", [&] { CAboutDlg(main).exec(); });
  modal("message",
        [&] { desktop.Message("Encryption Process Completed.", MessageIcon::Information); });
  modal("replace-question", [&] { desktop.ConfirmReplace("/home/ada/report.crp"); });
  modal("recorded-place-question", [&] { desktop.AskRecordedPlace("/srv/share/report.odt"); });
  modal("trashed-warning", [&] {
    desktop.ConfirmTrashed(
        "WARNING: A file encrypted using the TRASHED method can NEVER BE DECRYPTED. Are you SURE?");
  });
  modal("file-chooser", [&] { desktop.AskStatisticsFile(); });

  name = "progress-meter";
  CProgressDlg progress(main);
  progress.Begin("Encrypting File:", "/home/ada/report.odt", "/home/ada/report.crp",
                 "Using Strong Encryption Method");
  progress.SetPercent(60);
  look(&progress);
  progress.DestroyWindow();

  name = "wipe-meter";
  CWipeDlg wipe(main);
  wipe.Begin();
  wipe.SetPassLabel("Pass 2");
  wipe.SetBar(40);
  look(&wipe);
  wipe.Close();

  name = "help";
  QWidget* help = ShowHelp(main, QString());
  ASSERT_NE(help, nullptr);
  look(help, false);  // the guide opens beside the window
  help->close();

  EXPECT_EQ(shot,
            std::vector<std::string>(
                {"encrypt-names", "decrypt-names", "encrypt-password", "encrypt-password-strong",
                 "decrypt-password", "upgrade-current-password", "upgrade-password", "options",
                 "statistics", "about", "message", "replace-question", "recorded-place-question",
                 "trashed-warning", "file-chooser", "progress-meter", "wipe-meter", "help"}));
}
#endif

}  // namespace
}  // namespace quorvane::test
