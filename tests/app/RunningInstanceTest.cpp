// One running program: a later start with files hands them over through the user's private
// socket and ends; the running program runs them in its own window.
#include <sys/stat.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>

#include "AppTest.h"
#include "app/CMainFrame.h"
#include "app/RunningInstance.h"
#include "support/SampleBytes.h"

namespace quorvane::test {
namespace {

using ::testing::ElementsAre;

using RunningInstance = AppTest;

// The program started twice: the second start (the built program, as a file manager starts it)
// ends with status 0, and the first runs the second's files, each in turn.
TEST_F(RunningInstance, ASecondStartHandsItsFilesToTheFirst) {
  const std::string runtime = m_dir / "run";
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  m_instanceSocket = runtime + "/quorvane/instance";
  ASSERT_EQ(mkdir((runtime + "/quorvane").c_str(), 0700), 0);
  const std::string crypt = m_dir / "notes.crp";
  const std::string original = MakeFile("notes.txt", "words");
  {
    ScriptedDesktop maker;
    AppState state;
    state.options.EncryptionMethod = "Secure";
    state.options.AlwaysShowStats = 0;
    maker.AnswerEncryptNames(FileNames{original, crypt});
    maker.AnswerEncryptPassword("secret");
    ASSERT_EQ(OnFileEncrypt(state, maker, ""), Outcome::Completed);
  }
  Start({});
  m_desktop.AnswerDecryptPassword("secret");
  m_desktop.AnswerDecryptPassword("secret");

  QProcess second;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime));
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  second.setProcessEnvironment(environment);
  second.setWorkingDirectory(QString::fromStdString(m_dir.Path()));
  // A relative name: the first program finds it all the same.
  second.start(QUORVANE_GUI_BINARY, {"-check", "notes.crp", crypt.c_str()});
  QElapsedTimer clock;
  clock.start();
  while (second.state() != QProcess::NotRunning && clock.elapsed() < 20000) ProcessEvents();
  ASSERT_EQ(second.state(), QProcess::NotRunning) << "the second start did not end";
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);

  const char kCorrect[] = "message information: The password you gave for this file is correct.";
  while (m_desktop.Record().size() < 4 && clock.elapsed() < 20000) ProcessEvents();
  EXPECT_THAT(m_desktop.Record(),
              ElementsAre("decrypt password", kCorrect, "decrypt password", kCorrect));
}

// Nobody listens: the start keeps its files (and opens its own window).
TEST_F(RunningInstance, WithNobodyListeningTheStartKeepsItsFiles) {
  CommandLineInfo files;
  files.fileName = "a.crp";
  EXPECT_FALSE(HandToRunningInstance(m_dir / "nobody", files));
  EXPECT_FALSE(HandToRunningInstance("", files));
  EXPECT_EQ(WithAbsoluteNames(files).fileName,
            (std::filesystem::current_path() / "a.crp").string());
}

// While a run is active the status bar says what runs and the busy cursor shows over the
// window; afterwards "Ready" and the cursor come back.
TEST_F(RunningInstance, TheWindowShowsTheRunningCommand) {
  const std::string original = MakeFile("report.txt", SampleBytes(100000));
  QString during;
  Qt::CursorShape cursor = Qt::ArrowCursor;
  m_desktop.AnswerEncryptNames(FileNames{original, m_dir / "report.crp"});
  m_desktop.AnswerEncryptPassword("secret");
  m_desktop.OnPercent([&](int) {
    during = m_app->MainFrame()->findChild<QLabel*>("messagePane")->text();
    cursor = m_app->MainFrame()->cursor().shape();
  });
  Start({"-encrypt", original});
  EXPECT_EQ(during.toStdString(), "Encrypting report.txt...");
  EXPECT_EQ(cursor, Qt::BusyCursor);
  EXPECT_EQ(m_app->MainFrame()->findChild<QLabel*>("messagePane")->text().toStdString(), "Ready");
  EXPECT_EQ(m_app->MainFrame()->cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
}  // namespace quorvane::test
