// The window program on a real X server with a window manager, as a user starts it from the file
// manager: where its dialogs land and the titles the window manager shows.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "AppTest.h"
#include "app/CMainFrame.h"
#include "dialogs/CProgressDlg.h"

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
  ModalWatcher watcher([&](QWidget* modal) {
    WaitUntilShown(modal);
    QWidget* main = modal->parentWidget() ? modal->parentWidget()->window() : nullptr;
    if (main) {
      mainFrame = main->frameGeometry();
      mainTitle = TextProperty(main->winId(), "_NET_WM_NAME");
    }
    seen.push_back({TextProperty(modal->winId(), "_NET_WM_NAME"), modal->frameGeometry()});
    SaveScreen(seen.size() == 1 ? "wm-started-with-crypt-password"
                                : "wm-started-with-crypt-message");
    ModalWatcher::Close(modal);
  });
  StartWithDialogs({crypt});
  for (int i = 0; i < 100 && seen.size() < 2; ++i) QTest::qWait(20);
  ASSERT_EQ(seen.size(), 2u);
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
#endif

}  // namespace
}  // namespace quorvane::test
