// What the window does while an operation runs: closing it lets the run finish before the
// program ends, and a command started meanwhile does not get the running file.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <filesystem>

#include "AppTest.h"
#include "app/CMainFrame.h"
#include "app/CommandIds.h"
#include "dialogs/CProgressDlg.h"

namespace quorvane::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The two ways of closing the window that a user has during a run.
enum class CloseWay { ExitCommand, CloseBox };

void CloseTheWindow(CMainFrame& frame, CloseWay way) {
  if (way == CloseWay::ExitCommand) {
    frame.ActionFor(cmd::AppExit)->trigger();
  } else {
    frame.close();  // what the window manager's close box asks for
  }
}

// Runs the event loop as the program does; the program should end by itself. 1 when it does not.
int RunTheProgram(CQuorvaneApp& app) {
  QApplication::setQuitOnLastWindowClosed(true);
  QTimer::singleShot(0, &app, [&app] { app.OnCommand(cmd::FileEncrypt); });
  QTimer::singleShot(20000, &app, [] { QCoreApplication::exit(1); });  // still running: a fault
  const int status = QApplication::exec();
  QApplication::setQuitOnLastWindowClosed(false);
  return status;
}

class RunningOperationTest : public AppTest {
 protected:
  // A classic method, whose copy's meter is the run's only one.
  RunningOperationTest() { WriteProfile("[Options]\nEncryptionMethod=Secure\n"); }

  std::string m_plain = MakeFile("plain.txt", std::string(400000, 'x'));
  std::string m_crypt = m_plain + ".crp";
};

TEST_F(RunningOperationTest, ClosingDuringARunOnTheScriptedDesktopEndsTheProgramAfterTheRun) {
  for (CloseWay way : {CloseWay::ExitCommand, CloseWay::CloseBox}) {
    SCOPED_TRACE(way == CloseWay::ExitCommand ? "Exit" : "close box");
    std::filesystem::remove(m_crypt);
    m_desktop.ClearRecord();
    m_desktop.AnswerEncryptNames(FileNames{m_plain, m_crypt});
    m_desktop.AnswerEncryptPassword("secret");
    CQuorvaneApp& app = Start({});
    bool closed = false;
    bool shownAfterClose = false;
    m_desktop.OnPercent([&](int) {
      if (closed) {
        shownAfterClose = shownAfterClose || app.MainFrame()->isVisible();
        return;
      }
      closed = true;
      CloseTheWindow(*app.MainFrame(), way);
    });

    EXPECT_EQ(RunTheProgram(app), 0);

    ASSERT_TRUE(closed);
    EXPECT_TRUE(shownAfterClose);  // the window stayed while the meter went on
    EXPECT_EQ(m_desktop.Percents().back(), 100);
    EXPECT_TRUE(FileExists(m_crypt));
    EXPECT_THAT(m_desktop.Record(), Not(Contains(HasSubstr("Cancelling"))));
    EXPECT_EQ(m_desktop.Record().back(), "message information: Encryption Process Completed.");
    EXPECT_FALSE(app.MainFrame()->isVisible());
    m_desktop.OnPercent(nullptr);
  }
}

// The real meter over the real window: the meter stays in view and the run is not cancelled.
class RealMeterDesktop : public ScriptedDesktop {
 public:
  explicit RealMeterDesktop(std::unique_ptr<CQuorvaneApp>& app) : m_app(app) {}
  std::unique_ptr<ProgressMeter> NewProgressMeter() override {
    auto meter = std::make_unique<CProgressDlg>(m_app->MainFrame());
    meters.push_back(meter.get());
    return meter;
  }
  std::vector<QPointer<CProgressDlg>> meters;

 private:
  std::unique_ptr<CQuorvaneApp>& m_app;
};

TEST_F(RunningOperationTest, ClosingDuringARunOnTheRealWindowEndsTheProgramAfterTheRun) {
  for (CloseWay way : {CloseWay::ExitCommand, CloseWay::CloseBox}) {
    SCOPED_TRACE(way == CloseWay::ExitCommand ? "Exit" : "close box");
    std::filesystem::remove(m_crypt);
    RealMeterDesktop desktop(m_app);
    desktop.AnswerEncryptNames(FileNames{m_plain, m_crypt});
    desktop.AnswerEncryptPassword("secret");
    CQuorvaneApp& app = Start({}, &desktop);
    // Closes the window from the meter's own event pump, once the meter is up; then watches.
    bool closed = false;
    bool meterInViewAfterClose = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (desktop.meters.empty() || !desktop.meters.back() || !desktop.meters.back()->isVisible()) {
        return;
      }
      if (!closed) {
        closed = true;
        CloseTheWindow(*app.MainFrame(), way);
      } else if (!meterInViewAfterClose) {
        meterInViewAfterClose = app.MainFrame()->isVisible();
        QDir().mkpath(QUORVANE_BINARY_DIR "/screenshots");
        app.MainFrame()->grab().save(QUORVANE_BINARY_DIR "/screenshots/closing-during-a-run.png");
        desktop.meters.back()->grab().save(QUORVANE_BINARY_DIR
                                           "/screenshots/closing-during-a-run-meter.png");
      }
    });
    poll.start(0);

    EXPECT_EQ(RunTheProgram(app), 0);
    poll.stop();

    ASSERT_TRUE(closed);
    EXPECT_TRUE(meterInViewAfterClose);
    ASSERT_EQ(desktop.meters.size(), 1u);
    EXPECT_TRUE(FileExists(m_crypt));
    EXPECT_THAT(desktop.Record(), Not(Contains(HasSubstr("Cancelling"))));
    EXPECT_EQ(desktop.Record().back(), "message information: Encryption Process Completed.");
    EXPECT_FALSE(app.MainFrame()->isVisible());
    m_app.reset();
  }
}

// Cancel on the meter still stops a run, and the window stays open.
TEST_F(RunningOperationTest, CancelOnTheMeterStillStopsTheRun) {
  m_desktop.AnswerEncryptNames(FileNames{m_plain, m_crypt});
  m_desktop.AnswerEncryptPassword("secret");
  m_desktop.CancelMeterAtPercent(10);
  CQuorvaneApp& app = Start({});
  app.OnCommand(cmd::FileEncrypt);
  EXPECT_FALSE(FileExists(m_crypt));
  EXPECT_THAT(m_desktop.Record(), Contains(HasSubstr("Cancelling")));
  EXPECT_TRUE(app.MainFrame()->isVisible());
}

// Encrypt and Decrypt chosen while a file named on the command line is encrypted start from an
// empty name: the running file is locked by its run and is not theirs.
TEST_F(RunningOperationTest, ACommandStartedDuringARunStartsFromAnEmptyName) {
  m_desktop.AnswerEncryptNames(FileNames{m_plain, m_crypt});
  m_desktop.AnswerEncryptPassword("secret");
  m_desktop.AnswerEncryptNames(std::nullopt);
  m_desktop.AnswerDecryptNames(std::nullopt);
  bool started = false;
  std::unique_ptr<CQuorvaneApp>& app = m_app;
  m_desktop.OnPercent([&](int) {
    if (started) return;
    started = true;
    app->MainFrame()->ActionFor(cmd::FileEncrypt)->trigger();
    app->MainFrame()->ActionFor(cmd::FileDecrypt)->trigger();
  });
  Start({m_plain});
  ASSERT_TRUE(started);
  const std::vector<std::string>& record = m_desktop.Record();
  EXPECT_THAT(record, Contains("encrypt names locked=" + m_plain).Times(1));
  EXPECT_THAT(record, Contains("encrypt names"));
  EXPECT_THAT(record, Contains("decrypt names"));
  EXPECT_TRUE(FileExists(m_crypt));  // the outer run went on to its end
  EXPECT_TRUE(app->State().m_strPendingFile.empty());
}

}  // namespace
}  // namespace quorvane::test
