/*
 * Tests for the progress and wipe meters: where they sit relative to the main window's frame, what
 * they show, how cancelling works, and how their event pump behaves. The expected position always
 * comes from MeterPosition, added to the top left of the main window's frame. The progress meter
 * has no window until Begin; SetPercent updates the bar and also processes pending events, which
 * is where a queued Cancel click, Esc or close first takes effect. DestroyWindow hides the
 * progress meter. The wipe meter's Close hides it, while Esc and the close box leave it shown.
 */
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "GuiTest.h"
#include "dialogs/CProgressDlg.h"
#include "dialogs/CWipeDlg.h"
#include "dialogs/MeterPlacement.h"

namespace quorvane::test {
namespace {

using Meters = GuiTest;

// The text of the label with the given object name; Child adds a test failure when no such label
// exists.
QString Text(QWidget* meter, const char* name) {
  return Child<QLabel>(meter, name)->text();
}

TEST(MeterPosition, IsHalfTheMainWindowLessHalfTheMeterTruncatedTowardZero) {
  struct Case {
    QSize main, meter;
    QPoint expected;
  };
  // The position is main/2 - meter/2 on each axis, e.g. 800/2 - 400/2 = 200 and 600/2 - 150/2 =
  // 225; for a 300 by 200 window and a 401 by 151 meter, 150 - 200 = -50 and 100 - 75 = 25; with 5
  // by 5 in 0 by 0, -5/2 truncates to -2, not -3.
  const Case cases[] = {
      {{800, 600}, {400, 150}, {200, 225}},
      {{801, 600}, {400, 150}, {200, 225}},  // 801 / 2 gives 400
      {{800, 600}, {401, 151}, {200, 225}},  // -401 / 2 gives -200, -151 / 2 gives -75
      {{801, 601}, {401, 151}, {200, 225}},
      {{300, 200}, {401, 151}, {-50, 25}},  // a meter wider than the window
      {{0, 0}, {5, 5}, {-2, -2}},
  };
  for (const Case& c : cases) EXPECT_EQ(MeterPosition(c.main, c.meter), c.expected);
}

TEST_F(Meters, BothMetersArePlacedByTheRuleFromTheMainWindowsFrame) {
  QWidget main;
  main.resize(800, 600);
  std::vector<QPoint> progressPlaces, wipePlaces;
  // Two origins 100 pixels apart, so the two recorded places can be compared after the loop.
  for (const QPoint origin : {QPoint(0, 0), QPoint(100, 100)}) {
    SCOPED_TRACE(origin.x());
    main.move(origin);
    main.show();
    // The frame includes the window decorations, so positions are taken from frameGeometry on both
    // sides, not from the client area.
    const QRect frame = main.frameGeometry();
    CProgressDlg progress(&main);
    progress.Begin("Encrypting File:", "/a", "/b", "Using Quick Encryption Method");
    EXPECT_EQ(progress.frameGeometry().topLeft(),
              frame.topLeft() + MeterPosition(frame.size(), progress.frameGeometry().size()));
    progressPlaces.push_back(progress.frameGeometry().topLeft());
    progress.DestroyWindow();
    CWipeDlg wipe(&main);
    wipe.Begin();
    EXPECT_EQ(wipe.frameGeometry().topLeft(),
              frame.topLeft() + MeterPosition(frame.size(), wipe.frameGeometry().size()));
    wipePlaces.push_back(wipe.frameGeometry().topLeft());
    wipe.Close();
  }
  // The meters follow the main window.
  EXPECT_EQ(progressPlaces[1] - progressPlaces[0], QPoint(100, 100));
  EXPECT_EQ(wipePlaces[1] - wipePlaces[0], QPoint(100, 100));
}

TEST_F(Meters, ProgressMeterShowsItsFourTextsAndTheBar) {
  QWidget main;
  main.resize(640, 480);
  main.show();
  CProgressDlg meter(&main);
  // Constructing the meter shows nothing; Begin is what makes it visible.
  EXPECT_FALSE(meter.isVisible());  // no window before Begin
  meter.Begin("Decrypting File:", "/data/report.crp", "/data/report.txt",
              "Using Secure Decryption Method");
  EXPECT_TRUE(meter.isVisible());
  EXPECT_FALSE(meter.isModal());
  ASSERT_NE(meter.windowHandle(), nullptr);
  // The main window is the transient parent, so the meter belongs to it without being modal.
  EXPECT_EQ(meter.windowHandle()->transientParent(), main.windowHandle());
  EXPECT_EQ(meter.windowTitle(), "Operation Progress Meter");
  EXPECT_EQ(Text(&meter, "static1017"), "Decrypting File:");
  EXPECT_EQ(Text(&meter, "static1018"), "/data/report.crp");
  EXPECT_EQ(Text(&meter, "toFileLabel"), "To File:");
  EXPECT_EQ(Text(&meter, "static1021"), "/data/report.txt");
  EXPECT_EQ(Text(&meter, "static1020"), "Using Secure Decryption Method");
  auto* bar = Child<QProgressBar>(&meter, "progress1019");
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 100);
  EXPECT_EQ(bar->value(), 0);
  EXPECT_EQ(Child<QPushButton>(&meter, "IDCANCEL")->text(), "Cancel");
  EXPECT_EQ(meter.focusWidget(), Child<QWidget>(&meter, "IDCANCEL"));
  meter.SetPercent(37);
  EXPECT_EQ(bar->value(), 37);
  // A long path is clipped by its control; the meter keeps its size.
  const QSize size = meter.size();
  // A 601-character source path must not widen or grow the meter.
  meter.Begin("Encrypting File:", "/" + std::string(600, 'n'), "/b", "x");
  EXPECT_EQ(meter.size(), size);
  meter.DestroyWindow();
  EXPECT_FALSE(meter.isVisible());
}

// Each way posts the cancel as a queued call, so it is still waiting when cancel() returns and
// runs only inside the next SetPercent.
TEST_F(Meters, CancelOnlyRaisesTheFlagWhichTakesEffectInTheNextPump) {
  const std::pair<const char*, std::function<void(CProgressDlg&)>> ways[] = {
      {"Cancel button",
       [](CProgressDlg& m) {
         QMetaObject::invokeMethod(
             &m, [&m] { Click(&m, "IDCANCEL"); }, Qt::QueuedConnection);
       }},
      {"Esc",
       [](CProgressDlg& m) {
         QMetaObject::invokeMethod(
             &m, [&m] { PressKey(&m, Qt::Key_Escape); }, Qt::QueuedConnection);
       }},
      {"close box",
       [](CProgressDlg& m) { QMetaObject::invokeMethod(&m, "close", Qt::QueuedConnection); }},
  };
  for (const auto& [name, cancel] : ways) {
    SCOPED_TRACE(name);
    CProgressDlg meter;
    meter.Begin("Encrypting File:", "/a", "/b", "Using Quick Encryption Method");
    meter.SetPercent(1);
    EXPECT_FALSE(meter.IsCancelled());
    cancel(meter);  // a click waiting in the queue, as between two blocks
    // Posting alone changes nothing; the flag is still clear until an event pump runs.
    EXPECT_FALSE(meter.IsCancelled());
    meter.SetPercent(2);
    EXPECT_TRUE(meter.IsCancelled());
    // The flag holds exactly 1, and the second cancel below leaves it at 1, not 2.
    EXPECT_EQ(meter.m_bCancel, 1);
    EXPECT_TRUE(meter.isVisible()) << "cancel must not close the meter";
    cancel(meter);  // a second cancel changes nothing
    meter.SetPercent(3);
    EXPECT_EQ(meter.m_bCancel, 1);
    EXPECT_TRUE(meter.isVisible());
    meter.DestroyWindow();
  }
}

// The main window can be closed and destroyed from inside the pump while a routine still holds
// its meter; the meter must stay the routine's to destroy.
TEST_F(Meters, AMeterOutlivesItsMainWindow) {
  auto main = std::make_unique<QWidget>();
  main->show();
  auto progress = std::make_unique<CProgressDlg>(main.get());
  auto wipe = std::make_unique<CWipeDlg>(main.get());
  progress->Begin("Encrypting File:", "/a", "/b", "Using Quick Encryption Method");
  wipe->Begin();
  // Destroying the main window first: the meters must not be deleted with it, or the calls and
  // resets below would act on deleted objects.
  main.reset();
  progress->SetPercent(50);
  wipe->SetBar(50);
  progress->DestroyWindow();
  wipe->Close();
  progress.reset();
  wipe.reset();
}

// An object that posts itself a new event every time it gets one: an endless queue.
class Flood : public QObject {
 public:
  // Counts the User events handled; each one queues another, so the queue never runs dry.
  int handled = 0;
  bool event(QEvent* e) override {
    if (e->type() != QEvent::User) return QObject::event(e);
    ++handled;
    QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    return true;
  }
};

TEST_F(Meters, ThePumpIsBoundedEvenWhenEventsNeverStop) {
  Flood flood;
  // One event is queued before the first pump; from then on the object keeps the queue filled by
  // itself.
  QCoreApplication::postEvent(&flood, new QEvent(QEvent::User));
  CProgressDlg meter;
  meter.Begin("Encrypting File:", "/a", "/b", "Using Quick Encryption Method");
  meter.SetPercent(1);  // must return
  const int afterFirst = flood.handled;
  // The pump in SetPercent handled at least one flood event and still returned.
  EXPECT_GT(afterFirst, 0);
  meter.SetPercent(2);
  // Each SetPercent runs its pump again rather than once for the meter's whole life.
  EXPECT_GT(flood.handled, afterFirst);
  meter.DestroyWindow();
  // Drops the one User event still queued, so the test leaves the queue empty.
  QCoreApplication::removePostedEvents(&flood);
}

TEST_F(Meters, WipeMeterHasNoButtonShowsItsPassAndCannotBeInterrupted) {
  QWidget main;
  main.resize(640, 480);
  main.show();
  CWipeDlg meter(&main);
  EXPECT_EQ(meter.windowTitle(), "Wiping Original File");
  // The wipe meter has no push button at all, so nothing offers a cancel.
  EXPECT_TRUE(meter.findChildren<QPushButton*>().isEmpty());
  meter.Begin();
  EXPECT_TRUE(meter.isVisible());
  ASSERT_NE(meter.windowHandle(), nullptr);
  EXPECT_EQ(meter.windowHandle()->transientParent(), main.windowHandle());
  EXPECT_EQ(Text(&meter, "static1024"), "Pass 1");
  auto* bar = Child<QProgressBar>(&meter, "progress1023");
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 100);
  EXPECT_EQ(bar->value(), 0);
  meter.SetBar(33);
  meter.SetPassLabel("Pass 2");
  EXPECT_EQ(bar->value(), 33);
  EXPECT_EQ(Text(&meter, "static1024"), "Pass 2");
  // Neither Esc nor the close box interrupts the wipe.
  PressKey(&meter, Qt::Key_Escape);
  // Both Esc and close() are ignored; only the meter's own Close hides it.
  meter.close();
  EXPECT_TRUE(meter.isVisible());
  meter.Close();
  EXPECT_FALSE(meter.isVisible());
}

TEST_F(Meters, TheMethodLineFitsItsFontWithDescenders) {
  CProgressDlg meter;
  meter.Begin("Encrypting File:", "/a/big", "/a/big.crp", "Using Quick Encryption Method");
  auto* method = Child<QLabel>(&meter, "static1020");
  // The label's content area is at least one line of its font tall, so descenders are not clipped.
  EXPECT_GE(method->contentsRect().height(), method->fontMetrics().height());
  // The label's bottom edge may touch but not pass the top of the progress bar.
  EXPECT_LE(method->geometry().bottom(), Child<QWidget>(&meter, "progress1019")->y())
      << "the method line runs into the bar";
  meter.DestroyWindow();
}

}  // namespace
}  // namespace quorvane::test
