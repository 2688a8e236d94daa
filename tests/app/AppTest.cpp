/*
 * Sets up tests that run the whole application: one QApplication for the test program, and per
 * test a temporary home holding the profile and the desktop data folders. Start and
 * StartWithDialogs build a CQuorvaneApp from a Setup, call InitInstance and pump events until
 * start-up finishes or ten seconds pass. The destructor destroys the application first and then
 * processes whatever events are left.
 */
#include "AppTest.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <filesystem>

#include "dialogs/FileDialogs.h"

namespace quorvane::test {
namespace {

// One QApplication for the whole test program, made before the first test.
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // These are static because QApplication needs argc and argv to stay valid for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    // Tests drive Qt's own file chooser, also on a real X server.
    qputenv(kQtFileDialogVariable, "1");
    m_app = std::make_unique<QApplication>(argc, argv);
    SetUpApplication();
    // Keeps Qt from quitting when a test closes the main window.
    QApplication::setQuitOnLastWindowClosed(false);
  }
  void TearDown() override { m_app.reset(); }

 private:
  std::unique_ptr<QApplication> m_app;
};

// AddGlobalTestEnvironment takes ownership and runs SetUp before the first test.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

void ProcessEvents() {
  // Five rounds of up to 20 ms each, so events posted while earlier ones are handled also get run.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

AppTest::AppTest()
    : m_profilePath(m_dir / "config/quorvane/quorvane.ini"),
      m_paths{m_dir / "data", {m_dir / "system"}} {}

AppTest::~AppTest() {
  // The application goes first; the events left behind by its destruction are then processed while
  // Qt still exists.
  m_app.reset();
  ProcessEvents();
}

CQuorvaneApp& AppTest::Start(const std::vector<std::string>& parameters, Desktop* desktop) {
  CQuorvaneApp::Setup setup;
  setup.desktop = desktop ? desktop : &m_desktop;
  setup.profilePath = m_profilePath;
  setup.desktopPaths = m_paths;
  setup.programPath = "/opt/quorvane/bin/quorvane";
  // Records each rebuild instead of running it, ignores the second argument and always reports
  // success.
  setup.updateDesktopDatabases = [this](const std::vector<std::string>& folders, bool) {
    m_databaseUpdates.push_back(folders);
    return true;
  };
  setup.instanceSocket = m_instanceSocket;
  m_app = std::make_unique<CQuorvaneApp>(std::move(setup));
  // When InitInstance returns false, there is no start-up to wait for.
  if (m_app->InitInstance(parameters)) {
    QElapsedTimer clock;
    clock.start();
    while (!m_app->StartupFinished() && clock.elapsed() < 10000) ProcessEvents();
    EXPECT_TRUE(m_app->StartupFinished());
  }
  return *m_app;
}

CQuorvaneApp& AppTest::StartWithDialogs(const std::vector<std::string>& parameters) {
  CQuorvaneApp::Setup setup;
  // No scripted desktop and no rebuild hook; unlike Start, a start-up that does not finish is not
  // reported.
  setup.desktop = nullptr;
  setup.profilePath = m_profilePath;
  setup.desktopPaths = m_paths;
  setup.updateDesktopDatabases = nullptr;
  m_app = std::make_unique<CQuorvaneApp>(std::move(setup));
  if (m_app->InitInstance(parameters)) {
    QElapsedTimer clock;
    clock.start();
    while (!m_app->StartupFinished() && clock.elapsed() < 10000) ProcessEvents();
  }
  return *m_app;
}

std::string AppTest::MakeFile(const std::string& name, const std::string& bytes) {
  const std::string path = m_dir / name;
  WriteFileBytes(path, bytes);
  return path;
}

void AppTest::WriteProfile(const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(m_profilePath).parent_path());
  WriteFileBytes(m_profilePath, text);
}

}  // namespace quorvane::test
