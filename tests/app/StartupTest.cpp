// Start-up: the options, the window, and the file named on the command line.
#include <QAction>
#include <filesystem>

#include <QTest>

#include "AppTest.h"
#include "app/CMainFrame.h"
#include "app/CommandIds.h"

namespace quorvane::test {
namespace {

using ::testing::ElementsAre;

// The whole line the scripted desktop records when a named file cannot be opened; the
// unopenable-name test matches it exactly, so a change to the message text must be made here too.
const char kUnopenable[] = "message stop: Unable to open dragged-and-dropped file for processing.";

// Adds nothing to AppTest; the separate name only groups these cases under start-up.
class StartupTest : public AppTest {};

TEST_F(StartupTest, ReadsTheOptionsAndShowsTheEmptyWindow) {
  // MarkCryptAsHiddenFile=5 is expected back as 5 below, so the profile's number is kept as read,
  // not folded to 0 or 1.
  WriteProfile(
      "[Options]\nAllowNewDecryptionName=1\nAlwaysShowStats=0\nMarkCryptAsHiddenFile=5\n"
      "EncryptionMethod=Quick\n");
  CQuorvaneApp& app = Start({});

  AppOptions expected;
  expected.AllowNewDecryptionName = 1;
  expected.AlwaysShowStats = 0;
  expected.MarkCryptAsHiddenFile = 5;
  expected.EncryptionMethod = "Quick";
  // Compares the whole struct, so every field not set above must equal its AppOptions default.
  EXPECT_EQ(app.State().options, expected);
  ASSERT_NE(app.MainFrame(), nullptr);
  EXPECT_TRUE(app.MainFrame()->isVisible());
  EXPECT_EQ(app.MainFrame()->windowTitle(), "Untitled - Quorvane");
  EXPECT_TRUE(app.MainFrame()->acceptDrops());
  EXPECT_TRUE(app.State().m_strPendingFile.empty());
  // An empty command line shows nothing at all, not even the "restore window" step that a named
  // file brings.
  EXPECT_TRUE(m_desktop.Record().empty());
}

TEST_F(StartupTest, WithoutAProfileTheOptionsAreTheDefaults) {
  CQuorvaneApp& app = Start({});
  // Reading the options must not create the profile: only defaults, and no file afterwards.
  EXPECT_EQ(app.State().options, AppOptions());
  EXPECT_FALSE(FileExists(m_profilePath));
}

// Builds the application by hand instead of through Start, so the window can be checked right
// after InitInstance returns, before start-up has ended.
TEST_F(StartupTest, DropsAreRefusedUntilStartupHasEnded) {
  CQuorvaneApp::Setup setup;
  setup.desktop = &m_desktop;
  setup.profilePath = m_profilePath;
  setup.desktopPaths = m_paths;
  CQuorvaneApp app(std::move(setup));
  ASSERT_TRUE(app.InitInstance({}));
  ASSERT_NE(app.MainFrame(), nullptr);
  EXPECT_FALSE(app.MainFrame()->acceptDrops());
  // Waits at most 500 × 10 ms, about five seconds, for start-up to end before checking drops
  // again.
  for (int i = 0; i < 500 && !app.StartupFinished(); ++i) QTest::qWait(10);
  EXPECT_TRUE(app.MainFrame()->acceptDrops());
}

TEST_F(StartupTest, ANamedCryptGoesStraightToTheDecryptionPassword) {
  // The name ends in .txt, but the contents begin with kCryptProbe; the test shows the contents,
  // not the name, send the file to decryption.
  const std::string crypt = MakeFile("letter.txt", kCryptProbe + "rest of a header");
  // A nullopt answer cancels the password dialog, which gives the cancellation message as the last
  // record line.
  m_desktop.AnswerDecryptPassword(std::nullopt);
  CQuorvaneApp& app = Start({crypt});

  EXPECT_THAT(m_desktop.Record(),
              ElementsAre("restore window", "decrypt password",
                          "message information: Decryption Operation Cancelled."));
  EXPECT_TRUE(app.State().m_strPendingFile.empty());
  EXPECT_TRUE(app.MainFrame()->isVisible());
}

// Every way of naming a plain file reaches the encryption names dialog with the file locked:
// print switches are overridden by the name, and "/" begins a path, not a switch.
TEST_F(StartupTest, ANamedPlainFileGoesToTheEncryptionNamesWithItsSourceLocked) {
  // An upper-case .CRP name with no header is still taken as plain, so the extension alone does
  // not make a crypt.
  const std::string plain = MakeFile("notes.CRP", "no header here");
  const std::vector<std::vector<std::string>> commandLines = {
      {plain},
      {"-p", plain},
      {"-pt", plain, "printer", "driver", "port"},
      {"-dde", plain},
      {"-Unregister", plain},
      {"-Embedding", plain},
      {"-unknown", plain, "second.txt"},
  };
  for (const auto& commandLine : commandLines) {
    SCOPED_TRACE(commandLine.front());
    m_desktop.ClearRecord();
    m_desktop.AnswerEncryptNames(std::nullopt);
    CQuorvaneApp& app = Start(commandLine);
    EXPECT_THAT(m_desktop.Record(), ElementsAre("restore window", "encrypt names locked=" + plain));
    EXPECT_TRUE(app.State().m_strPendingFile.empty());
    EXPECT_FALSE(FileExists(m_profilePath));
  }
}

TEST_F(StartupTest, AnUnopenableNameGivesTheMessageAndLeavesTheEmptyWindow) {
  // An absolute name of a file that does not exist, and a relative path that does not exist, give
  // the same message.
  for (const std::string& name : {m_dir / "missing.crp", std::string("relative/none")}) {
    SCOPED_TRACE(name);
    m_desktop.ClearRecord();
    CQuorvaneApp& app = Start({name});
    EXPECT_THAT(m_desktop.Record(), ElementsAre("restore window", kUnopenable));
    EXPECT_TRUE(app.MainFrame()->isVisible());
    EXPECT_TRUE(app.State().m_strPendingFile.empty());
  }
}

TEST_F(StartupTest, SwitchesWithoutAFileShowTheWindowAndDispatchNothing) {
  // Both "-unregister" and "-Unregister" appear in these tests. Here a switch with no file after
  // it leaves an empty record.
  for (const char* option : {"-p", "-pt", "-dde", "-Embedding", "-Automation", "-unregister"}) {
    SCOPED_TRACE(option);
    CQuorvaneApp& app = Start({option});
    ASSERT_NE(app.MainFrame(), nullptr);
    EXPECT_TRUE(app.MainFrame()->isVisible());
    EXPECT_TRUE(m_desktop.Record().empty());
  }
}

}  // namespace
}  // namespace quorvane::test
