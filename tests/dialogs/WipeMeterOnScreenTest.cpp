#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <memory>
#include <string>

#include "GuiTest.h"
#include "dialogs/CWipeDlg.h"
#include "platform/FileIdentity.h"
#include "services/WipeFile.h"
#include "support/ScriptedDesktop.h"
#include "support/TempDir.h"

#ifdef QUORVANE_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace quorvane::test {
namespace {

// The wipe meter as the window program makes it, with a hook after each of its calls: the wipe
// goes on right after them, running no events, so what is on the screen then is what the user
// sees during the pass.
class WatchedWipeMeter : public WipeMeter {
 public:
  WatchedWipeMeter(QWidget* mainWindow, std::function<void(CWipeDlg&, const std::string&)> hook)
      : m_meter(mainWindow), m_hook(std::move(hook)) {}
  void Begin() override {
    m_meter.Begin();
    m_hook(m_meter, "begin");
  }
  void SetBar(int position) override {
    m_meter.SetBar(position);
    m_hook(m_meter, "bar " + std::to_string(position));
  }
  void SetPassLabel(const std::string& text) override {
    m_meter.SetPassLabel(text);
    m_hook(m_meter, text);
  }
  void Close() override { m_meter.Close(); }

 private:
  CWipeDlg m_meter;
  std::function<void(CWipeDlg&, const std::string&)> m_hook;
};

class WipeDesktop : public ScriptedDesktop {
 public:
  WipeDesktop(QWidget* mainWindow, std::function<void(CWipeDlg&, const std::string&)> hook)
      : m_mainWindow(mainWindow), m_hook(std::move(hook)) {}
  std::unique_ptr<WipeMeter> NewWipeMeter() override {
    return std::make_unique<WatchedWipeMeter>(m_mainWindow, m_hook);
  }

 private:
  QWidget* m_mainWindow;
  std::function<void(CWipeDlg&, const std::string&)> m_hook;
};

// The share of pixels of a control that differ between the screen and the control's own
// rendering.
double ScreenMismatch(QWidget* control) {
  const QImage drawn = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QPoint origin = control->mapToGlobal(QPoint(0, 0));
  const QImage shown =
      QGuiApplication::primaryScreen()
          ->grabWindow(0, origin.x(), origin.y(), control->width(), control->height())
          .toImage()
          .convertToFormat(QImage::Format_RGB32);
  if (shown.size() != drawn.size()) return 1.0;
  int differing = 0;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) differing += drawn.pixel(x, y) != shown.pixel(x, y);
  return double(differing) / double(drawn.width() * drawn.height());
}

bool OnRealXServer() {
  return QGuiApplication::platformName() == QLatin1String("xcb");
}

using WipeMeterOnScreen = GuiTest;

// The pass label and the bar are on the screen before the first pass and after each pass,
// while the wipe itself runs no events.
TEST_F(WipeMeterOnScreen, LabelAndBarAreDrawnDuringTheWipe) {
  if (!OnRealXServer()) GTEST_SKIP() << "needs a real X server";
  QWidget main;
  main.resize(500, 400);
  main.show();
  TempDir dir;
  WriteFileBytes(dir / "original", std::string(300000, 'x'));
  std::vector<std::string> seen;
  WipeDesktop desktop(&main, [&](CWipeDlg& meter, const std::string& step) {
    SCOPED_TRACE(step);
    seen.push_back(step);
    auto* label = Child<QWidget>(&meter, "static1024");
    auto* bar = Child<QProgressBar>(&meter, "progress1023");
    EXPECT_LT(ScreenMismatch(label), 0.02) << "the pass label is not on the screen";
    EXPECT_LT(ScreenMismatch(bar), 0.02) << "the bar is not on the screen";
  });
  ASSERT_EQ(WipeFile(dir / "original", *IdentityOfName(dir / "original"), desktop, desktop),
            WipeResult::Wiped);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"begin", "bar 33", "Pass 2", "bar 50", "Pass 3", "bar 100"}));
  EXPECT_EQ(ReadFileBytes(dir / "original"), std::string(300000, '\0'));
}

// A click that reaches the program during the wipe waits until the wipe is over; a drop is not
// taken at all.
TEST_F(WipeMeterOnScreen, UserInputWaitsUntilTheWipeIsOver) {
  if (!OnRealXServer()) GTEST_SKIP() << "needs a real X server";
#ifdef QUORVANE_HAVE_X11
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  ASSERT_NE(x11, nullptr);
  QWidget main;
  auto* layout = new QVBoxLayout(&main);
  auto* button = new QPushButton(QStringLiteral("Click"), &main);
  layout->addWidget(button);
  main.resize(300, 200);
  main.setAcceptDrops(true);
  main.show();
  for (int i = 0; i < 100 && !main.windowHandle()->isExposed(); ++i) {
    QCoreApplication::processEvents();
    QThread::msleep(10);
  }
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });

  TempDir dir;
  WriteFileBytes(dir / "original", std::string(1000, 'x'));
  bool sent = false;
  WipeDesktop desktop(&main, [&](CWipeDlg&, const std::string& step) {
    EXPECT_FALSE(main.acceptDrops()) << step;
    if (sent) return;
    sent = true;
    // A press and release on the button, from the X server as a person's click would come.
    const QPoint at = button->mapTo(&main, button->rect().center());
    for (const int type : {ButtonPress, ButtonRelease}) {
      XEvent event{};
      event.xbutton.type = type;
      event.xbutton.display = x11->display();
      event.xbutton.window = main.winId();
      event.xbutton.root = DefaultRootWindow(x11->display());
      event.xbutton.x = at.x();
      event.xbutton.y = at.y();
      const QPoint global = button->mapToGlobal(button->rect().center());
      event.xbutton.x_root = global.x();
      event.xbutton.y_root = global.y();
      event.xbutton.button = Button1;
      event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
      event.xbutton.same_screen = True;
      XSendEvent(x11->display(), main.winId(), False,
                 type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    }
    XSync(x11->display(), False);
  });
  ASSERT_EQ(WipeFile(dir / "original", *IdentityOfName(dir / "original"), desktop, desktop),
            WipeResult::Wiped);
  EXPECT_TRUE(sent);
  EXPECT_EQ(clicks, 0) << "a click was handled during the wipe";
  EXPECT_TRUE(main.acceptDrops());
  for (int i = 0; i < 100 && clicks == 0; ++i) {
    QCoreApplication::processEvents();
    QThread::msleep(10);
  }
  EXPECT_EQ(clicks, 1) << "the click never arrived: the test shows nothing";
#else
  GTEST_SKIP() << "built without X11";
#endif
}

}  // namespace
}  // namespace quorvane::test
