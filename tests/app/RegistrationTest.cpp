// The crypt type registered for the user who runs a program built from source.
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <cstdlib>
#include <filesystem>

#include "AppTest.h"
#include "app/DesktopRegistration.h"

namespace quorvane::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

class RegistrationTest : public AppTest {
 protected:
  // User paths sit under m_paths.dataHome and system paths under the first of m_paths.dataDirs, so
  // these helpers need at least one system folder.
  std::string UserFile(const char* relative) const { return m_paths.dataHome + "/" + relative; }
  std::string SystemFile(const char* relative) const {
    return m_paths.dataDirs.front() + "/" + relative;
  }
  // Files in the system's data folder as an install leaves them.
  void InstallSystemFile(const char* relative, const std::string& bytes = "installed") {
    // Parent folders are made first so the write has a folder to go into.
    fs::create_directories(fs::path(SystemFile(relative)).parent_path());
    WriteFileBytes(SystemFile(relative), bytes);
  }
  // These three files are enough for IsInstalledSystemWide to hold in the tests below. No icons
  // are needed for that.
  void InstallSystemType() {
    for (const char* file : {kDesktopEntryFile, kMimePackageFile, kMimeDatabaseTypeFile}) {
      InstallSystemFile(file);
    }
  }
};

TEST_F(RegistrationTest, StartupRegistersOnceAndASecondStartChangesNothing) {
  // Start registers the crypt type for the user as part of start-up, with the program path shown
  // in the Exec line checked below.
  Start({});
  const char* files[] = {kDesktopEntryFile, kMimePackageFile, kProgramIconFile, kDocumentIconFile};
  for (const char* file : files) ASSERT_TRUE(FileExists(UserFile(file))) << file;
  const std::string entry = ReadFileBytes(UserFile(kDesktopEntryFile));
  // Each line is searched for with its newlines, so it must match a whole line of the entry.
  EXPECT_NE(entry.find("\nExec=/opt/quorvane/bin/quorvane %f\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nMimeType=application/x-quorvane-crypt;\n"), std::string::npos);
  EXPECT_NE(ReadFileBytes(UserFile(kMimePackageFile)).find("<glob pattern=\"*.crp\"/>"),
            std::string::npos);

  // The databases are rebuilt over the folders written, once.
  EXPECT_THAT(m_databaseUpdates,
              ElementsAre(ElementsAre(m_paths.dataHome + "/applications",
                                      m_paths.dataHome + "/icons", m_paths.dataHome + "/mime")));

  // The write time is kept to show that the second registration did not rewrite the file, not even
  // with identical bytes.
  const auto written = fs::last_write_time(UserFile(kDesktopEntryFile));
  const RegistrationResult again = RegisterForCurrentUser(m_paths, "/opt/quorvane/bin/quorvane");
  EXPECT_TRUE(again.ok);
  // An empty changedFolders means no database rebuild is asked for.
  EXPECT_TRUE(again.changedFolders.empty());
  EXPECT_EQ(fs::last_write_time(UserFile(kDesktopEntryFile)), written);

  // A program that moved gets its entry rewritten, and only the entries' database rebuilt.
  const RegistrationResult moved = RegisterForCurrentUser(m_paths, "/home/me/build/quorvane");
  // A new program path changes only the desktop entry, so only the applications folder is rebuilt.
  EXPECT_THAT(moved.changedFolders, ElementsAre(m_paths.dataHome + "/applications"));
  EXPECT_NE(ReadFileBytes(UserFile(kDesktopEntryFile)).find("Exec=/home/me/build/quorvane %f"),
            std::string::npos);
}

TEST_F(RegistrationTest, NothingIsWrittenForTheUserWhenTheSystemHasTheType) {
  // Once the type is installed system-wide, start-up writes nothing for the user, not even the
  // data home folder.
  InstallSystemType();
  ASSERT_TRUE(IsInstalledSystemWide(m_paths));
  Start({});
  EXPECT_FALSE(fs::exists(m_paths.dataHome));
}

// Installed files whose MIME database was never rebuilt type no crypt: until it is, the user's
// own registration does. The database counts once update-mime-database has read the package.
TEST_F(RegistrationTest, InstalledFilesCountOnlyOnceTheirMimeDatabaseKnowsTheType) {
  // The MIME package is read from the program's Qt resources and installed as the system's package
  // file.
  QFile package(":/quorvane/quorvane.xml");
  ASSERT_TRUE(package.open(QIODevice::ReadOnly));
  InstallSystemFile(kDesktopEntryFile);
  InstallSystemFile(kMimePackageFile, package.readAll().toStdString());
  // A desktop entry and a package without a built MIME database do not count as a system-wide
  // install.
  EXPECT_FALSE(IsInstalledSystemWide(m_paths));
  Start({});
  EXPECT_TRUE(FileExists(UserFile(kDesktopEntryFile)));
  EXPECT_TRUE(FileExists(UserFile(kMimePackageFile)));

  const QString update = QStandardPaths::findExecutable("update-mime-database");
  // GTEST_SKIP ends the test here, but the expectations above still count.
  if (update.isEmpty()) GTEST_SKIP() << "update-mime-database is not installed";
  // Running the tool over the system mime folder builds its database, and after that the type
  // counts as installed.
  ASSERT_EQ(QProcess::execute(update, {QString::fromStdString(SystemFile("mime"))}), 0);
  EXPECT_TRUE(IsInstalledSystemWide(m_paths));
}

TEST_F(RegistrationTest, AnEarlierUserRegistrationGivesWayToTheSystems) {
  ASSERT_TRUE(RegisterForCurrentUser(m_paths, "/home/me/build/quorvane").ok);
  InstallSystemType();
  Start({});
  for (const char* file :
       {kDesktopEntryFile, kMimePackageFile, kProgramIconFile, kDocumentIconFile}) {
    EXPECT_FALSE(FileExists(UserFile(file))) << file;
  }

  EXPECT_FALSE(FileExists(UserFile(kRegistrationRecordFile)));

  // What the user made under the same names is not the program's to remove.
  const std::string ownEntry = "[Desktop Entry]\nType=Application\nName=Mine\nExec=mine %f\n";
  WriteFileBytes(UserFile(kDesktopEntryFile), ownEntry);
  fs::create_directories(fs::path(UserFile(kMimePackageFile)).parent_path());
  WriteFileBytes(UserFile(kMimePackageFile), "<mime-info/>");
  // Files whose contents the user wrote are left in place and listed in keptFiles in this order,
  // and no rebuild is asked for.
  const RegistrationResult removed = RemoveUserRegistration(m_paths, "/opt/quorvane/bin/quorvane");
  EXPECT_TRUE(removed.changedFolders.empty());
  EXPECT_THAT(removed.keptFiles,
              ElementsAre(UserFile(kDesktopEntryFile), UserFile(kMimePackageFile)));
  EXPECT_EQ(ReadFileBytes(UserFile(kDesktopEntryFile)), ownEntry);
  EXPECT_EQ(ReadFileBytes(UserFile(kMimePackageFile)), "<mime-info/>");
}

// What the program registers for its user is what the desktop's tools then use.
TEST_F(RegistrationTest, TheUsersDesktopTypesACryptByItsMagic) {
  const QString query = QStandardPaths::findExecutable("xdg-mime");
  if (query.isEmpty() || QStandardPaths::findExecutable("update-mime-database").isEmpty()) {
    GTEST_SKIP() << "xdg-mime or update-mime-database is not installed";
  }
  ASSERT_TRUE(RegisterForCurrentUser(m_paths, "/opt/quorvane/bin/quorvane").ok);
  // Rebuilds the user's MIME database so the new type is known to the query below.
  ASSERT_TRUE(UpdateDesktopDatabases({m_paths.dataHome + "/mime"}, true));
  // The name does not end in .crp, so the query has to identify the type from the file's leading
  // bytes.
  const std::string crypt = MakeFile("photo.qzv7", kCryptProbe + "more");

  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The child process sees the test's data home, and its system data folders are narrowed to
  // /usr/share.
  environment.insert("XDG_DATA_HOME", QString::fromStdString(m_paths.dataHome));
  environment.insert("XDG_DATA_DIRS", "/usr/share");
  process.setProcessEnvironment(environment);
  process.start(query, {"query", "filetype", QString::fromStdString(crypt)});
  ASSERT_TRUE(process.waitForFinished(30000));
  // The output is trimmed and cut at the first ';', and the part before it must be the crypt MIME
  // type.
  EXPECT_EQ(process.readAllStandardOutput().trimmed().split(';').front().toStdString(),
            kCryptMimeType);
}

// Exec lines by the desktop entry rules: reserved characters call for quotes, inside which
// '"', '`', '$' and '\' are escaped; '%' is doubled; a backslash is doubled again as a string.
TEST(DesktopEntryTest, ExecLinesQuoteWhatTheRulesAskFor) {
  const struct {
    std::string path;
    std::string exec;
  } cases[] = {
      {"/usr/bin/quorvane", "Exec=/usr/bin/quorvane %f"},
      {"/opt/my apps/quorvane", "Exec=\"/opt/my apps/quorvane\" %f"},
      {"/tmp/100%/quorvane", "Exec=/tmp/100%%/quorvane %f"},
      {"/tmp/$HOME \"q\"/quorvane", "Exec=\"/tmp/\\\\$HOME \\\\\"q\\\\\"/quorvane\" %f"},
      {"/tmp/back\\slash/quorvane", "Exec=\"/tmp/back\\\\\\\\slash/quorvane\" %f"},
  };
  // Worked case: the single backslash becomes two inside quotes and four when doubled again as a
  // string. The C++ literal spells those four as eight.
  for (const auto& c : cases) {
    const std::string entry = DesktopEntryFor(c.path);
    // Each expected Exec line must appear as a whole line of the entry.
    EXPECT_NE(entry.find("\n" + c.exec + "\n"), std::string::npos) << c.path << "\n" << entry;
  }
}

// The desktop's own validator accepts what the program writes, quoted paths included.
TEST(DesktopEntryTest, TheValidatorAcceptsTheEntries) {
  const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
  if (validator.isEmpty()) GTEST_SKIP() << "desktop-file-validate is not installed";
  TempDir dir;
  // The second path needs quotes because it contains both a space and a '$'.
  for (const char* path : {"/usr/bin/quorvane", "/opt/my apps/quor$vane"}) {
    WriteFileBytes(dir / "quorvane.desktop", DesktopEntryFor(path));
    QProcess process;
    // Merging the channels gathers the validator's errors and warnings into one stream for the
    // failure message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(validator, {QString::fromStdString(dir / "quorvane.desktop")});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << path << ": " << process.readAll().toStdString();
  }
}

// The desktop's tools rebuild the databases of the folders given, and of no other.
TEST(DesktopDatabasesTest, TheToolsRunOnlyOverTheFoldersGiven) {
  TempDir dir;
  const std::string log = dir / "tools.log";
  fs::create_directories(dir / "bin");
  for (const char* tool : {"update-mime-database", "update-desktop-database"}) {
    // Each tool written here is a shell script that appends its name and arguments to the log, so
    // the log shows which tools ran and over which folders.
    WriteFileBytes(dir / (std::string("bin/") + tool),
                   std::string("#!/bin/sh\necho \"") + tool + " $*\" >> '" + log + "'\n");
    // owner_all makes each script executable by its owner.
    fs::permissions(dir / (std::string("bin/") + tool), fs::perms::owner_all);
  }
  const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  // Putting the scripts' folder first on PATH means these scripts are found before any tools
  // installed on the system.
  setenv("PATH", (dir / "bin:" + savedPath).c_str(), 1);

  EXPECT_TRUE(UpdateDesktopDatabases({"/data/mime"}, true));
  // A mime folder runs update-mime-database on its own. An applications folder runs
  // update-desktop-database -q, and the icons folder adds no line to the log.
  EXPECT_EQ(ReadFileBytes(log), "update-mime-database /data/mime\n");
  EXPECT_TRUE(UpdateDesktopDatabases({"/data/applications", "/data/icons"}, true));
  EXPECT_EQ(ReadFileBytes(log),
            "update-mime-database /data/mime\nupdate-desktop-database -q /data/applications\n");
  // Only EXPECTs come before this line, so PATH is always put back.
  setenv("PATH", savedPath.c_str(), 1);
}

TEST(DesktopPathsTest, TheEnvironmentWithItsDefaults) {
  const struct {
    const char* dataHome;
    const char* dataDirs;
    std::string expectedHome;
    std::vector<std::string> expectedDirs;
  } cases[] = {
      {"/x/data", "/a:/b", "/x/data", {"/a", "/b"}},
      {"", "", "/home/u/.local/share", {"/usr/local/share", "/usr/share"}},
      {"relative/data", "rel:/ok::", "/home/u/.local/share", {"/ok"}},
  };
  const std::string saved[] = {std::getenv("HOME") ? std::getenv("HOME") : "",
                               std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "",
                               std::getenv("XDG_DATA_DIRS") ? std::getenv("XDG_DATA_DIRS") : ""};
  // An empty value falls back to the default. A relative XDG_DATA_HOME is treated as unset, and
  // from "rel:/ok::" the relative and empty entries are dropped, which leaves only /ok.
  for (const auto& c : cases) {
    setenv("HOME", "/home/u", 1);
    setenv("XDG_DATA_HOME", c.dataHome, 1);
    setenv("XDG_DATA_DIRS", c.dataDirs, 1);
    const DesktopPaths paths = DesktopPathsFromEnvironment();
    EXPECT_EQ(paths.dataHome, c.expectedHome) << c.dataHome;
    EXPECT_EQ(paths.dataDirs, c.expectedDirs) << c.dataDirs;
  }
  setenv("HOME", saved[0].c_str(), 1);
  setenv("XDG_DATA_HOME", saved[1].c_str(), 1);
  setenv("XDG_DATA_DIRS", saved[2].c_str(), 1);
}

}  // namespace
}  // namespace quorvane::test
