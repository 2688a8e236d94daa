// The user's own files at the registration's names, against start-up and -Unregister: what the
// program did not write, or what was changed since, stays byte for byte.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

#include "AppTest.h"
#include "app/CMainFrame.h"

namespace quorvane::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const char kOldProgram[] = "/home/me/old-build/quorvane";
const char* const kFiles[] = {kDesktopEntryFile, kMimePackageFile, kProgramIconFile,
                              kDocumentIconFile};
const char kUnregisterDone[] =
    "message information: System registry entries have been removed and the INI file (if any) "
    "was deleted.";
const char kUnregisterPartly[] =
    "message exclamation: Not all of the system registry entries (or INI file) were removed.";

// One file as the user would look at it: its bytes, its mode, and where a link leads.
struct Snapshot {
  std::string bytes;
  unsigned mode = 0;
  std::string linkTarget;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const std::string& path) {
  Snapshot snapshot;
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) {
    ADD_FAILURE() << path << " is gone";
    return snapshot;
  }
  snapshot.mode = status.st_mode & 07777;
  if (S_ISLNK(status.st_mode)) snapshot.linkTarget = fs::read_symlink(path).string();
  snapshot.bytes = ReadFileBytes(path);
  return snapshot;
}

class UserRegistrationFilesTest : public AppTest {
 protected:
  std::string UserFile(const char* relative) const { return m_paths.dataHome + "/" + relative; }
  void WriteUserFile(const char* relative, const std::string& bytes) {
    fs::create_directories(fs::path(UserFile(relative)).parent_path());
    WriteFileBytes(UserFile(relative), bytes);
  }
  void RegisterAs(const std::string& program) {
    ASSERT_TRUE(RegisterForCurrentUser(m_paths, program).ok);
  }
  // A second start or -Unregister: a new application object, a fresh record of what it showed.
  CQuorvaneApp& StartAgain(const std::vector<std::string>& parameters) {
    m_app.reset();
    m_desktop.ClearRecord();
    m_databaseUpdates.clear();
    return Start(parameters);
  }
};

// Each set-up names the files that are the user's; start-up leaves them as they are and writes
// the rest, -Unregister removes the rest and names them.
TEST_F(UserRegistrationFilesTest, TheUsersFilesSurviveStartupAndUnregister) {
  const struct {
    const char* name;
    std::function<std::vector<std::string>()> setUp;
  } cases[] = {
      {"the user's own entry and icon at the program's names",
       [this] {
         WriteUserFile(kDesktopEntryFile,
                       "[Desktop Entry]\nType=Application\nName=Mine\nExec=/opt/mywrapper %f\n"
                       "MimeType=application/x-quorvane-crypt;\n");
         WriteUserFile(kProgramIconFile, "<svg>my own icon</svg>\n");
         return std::vector<std::string>{UserFile(kDesktopEntryFile), UserFile(kProgramIconFile)};
       }},
      {"an entry edited after the program wrote it",
       [this] {
         RegisterAs(kOldProgram);
         const std::string entry = ReadFileBytes(UserFile(kDesktopEntryFile));
         WriteFileBytes(UserFile(kDesktopEntryFile), entry + "NoDisplay=true\n");
         return std::vector<std::string>{UserFile(kDesktopEntryFile)};
       }},
      {"a read-only entry the program wrote",
       [this] {
         RegisterAs(kOldProgram);
         EXPECT_EQ(chmod(UserFile(kDesktopEntryFile).c_str(), 0444), 0);
         return std::vector<std::string>{UserFile(kDesktopEntryFile)};
       }},
      {"an entry that is a link into another folder",
       [this] {
         // The dotfiles copy holds what the program once wrote: still not to be written through.
         const std::string dotfiles = m_dir / "dotfiles/quorvane.desktop";
         fs::create_directories(fs::path(dotfiles).parent_path());
         WriteFileBytes(dotfiles, DesktopEntryFor(kOldProgram));
         fs::create_directories(fs::path(UserFile(kDesktopEntryFile)).parent_path());
         fs::create_symlink(dotfiles, UserFile(kDesktopEntryFile));
         return std::vector<std::string>{UserFile(kDesktopEntryFile)};
       }},
      {"missing folders", [] { return std::vector<std::string>{}; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(m_paths.dataHome);
    const std::vector<std::string> usersFiles = c.setUp();
    std::map<std::string, Snapshot> before;
    for (const std::string& file : usersFiles) before[file] = Take(file);
    const std::string dotfiles = m_dir / "dotfiles/quorvane.desktop";
    const std::string dotfilesBefore = FileExists(dotfiles) ? ReadFileBytes(dotfiles) : "";

    CQuorvaneApp& app = StartAgain({});
    ASSERT_NE(app.MainFrame(), nullptr);
    EXPECT_TRUE(app.MainFrame()->isVisible());
    for (const auto& [file, snapshot] : before) EXPECT_EQ(Take(file), snapshot) << file;
    for (const char* file : kFiles) {
      if (before.count(UserFile(file)) == 0) {
        EXPECT_TRUE(FileExists(UserFile(file))) << file;
      }
    }
    if (before.count(UserFile(kDesktopEntryFile)) == 0) {
      EXPECT_EQ(ReadFileBytes(UserFile(kDesktopEntryFile)),
                DesktopEntryFor("/opt/quorvane/bin/quorvane"));
    }

    StartAgain({"-Unregister"});
    for (const auto& [file, snapshot] : before) EXPECT_EQ(Take(file), snapshot) << file;
    for (const char* file : kFiles) {
      if (before.count(UserFile(file)) == 0) {
        EXPECT_FALSE(FileExists(UserFile(file))) << file;
      }
    }
    EXPECT_FALSE(FileExists(UserFile(kRegistrationRecordFile)));
    if (!dotfilesBefore.empty()) {
      EXPECT_EQ(ReadFileBytes(dotfiles), dotfilesBefore);
    }
    std::string expected = usersFiles.empty() ? kUnregisterDone : kUnregisterPartly;
    if (!usersFiles.empty()) expected += "\n\nLeft in place:";
    for (const std::string& file : usersFiles) expected += "\n" + file;
    EXPECT_THAT(m_desktop.Record(), ElementsAre(expected));
  }
}

// The program's own files, unchanged since it wrote them, follow the program: known by the
// record (an earlier version's icon), or, for the entry, by being exactly what it writes.
TEST_F(UserRegistrationFilesTest, TheProgramsOwnFilesFollowTheProgram) {
  RegisterAs(kOldProgram);
  ASSERT_EQ(chmod(UserFile(kDesktopEntryFile).c_str(), 0640), 0);
  const std::string earlierIcon = "<svg>an earlier version's icon</svg>\n";
  WriteFileBytes(UserFile(kProgramIconFile), earlierIcon);
  const std::string hash =
      QCryptographicHash::hash(QByteArray::fromStdString(earlierIcon), QCryptographicHash::Sha256)
          .toHex()
          .toStdString();
  std::string record = ReadFileBytes(UserFile(kRegistrationRecordFile));
  const std::size_t iconLine = record.find(std::string("  ") + kProgramIconFile + "\n");
  ASSERT_NE(iconLine, std::string::npos) << record;
  record.replace(iconLine - 64, 64, hash);
  WriteFileBytes(UserFile(kRegistrationRecordFile), record);

  Start({});
  EXPECT_EQ(ReadFileBytes(UserFile(kDesktopEntryFile)),
            DesktopEntryFor("/opt/quorvane/bin/quorvane"));
  EXPECT_EQ(Take(UserFile(kDesktopEntryFile)).mode, 0640u);  // the mode it had stays
  EXPECT_NE(ReadFileBytes(UserFile(kProgramIconFile)), earlierIcon);
  EXPECT_THAT(m_databaseUpdates, ElementsAre(ElementsAre(m_paths.dataHome + "/applications",
                                                         m_paths.dataHome + "/icons")));

  // Without its record, an entry the program wrote for another path is still its own.
  RegisterAs(kOldProgram);
  fs::remove(UserFile(kRegistrationRecordFile));
  const RegistrationResult result = RegisterForCurrentUser(m_paths, "/opt/quorvane/bin/quorvane");
  EXPECT_TRUE(result.ok);
  EXPECT_THAT(result.keptFiles, IsEmpty());
  EXPECT_EQ(ReadFileBytes(UserFile(kDesktopEntryFile)),
            DesktopEntryFor("/opt/quorvane/bin/quorvane"));
  EXPECT_TRUE(FileExists(UserFile(kRegistrationRecordFile)));
}

// A full disk: nothing is put in place, the earlier files stay whole, no temporary file is
// left, no database tool runs, and the window starts as usual.
TEST_F(UserRegistrationFilesTest, AFullDiskKeepsTheEarlierFilesAndRunsNoTool) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  fs::create_directories(m_paths.dataHome);
  if (mount("tmpfs", m_paths.dataHome.c_str(), "tmpfs", 0, "size=256k") != 0) {
    GTEST_SKIP() << "tmpfs cannot be mounted here";
  }
  struct Unmount {
    std::string path;
    ~Unmount() { umount2(path.c_str(), MNT_DETACH); }
  } unmount{m_paths.dataHome};

  RegisterAs(kOldProgram);
  std::map<std::string, Snapshot> before;
  for (const char* file : kFiles) before[UserFile(file)] = Take(UserFile(file));
  const Snapshot record = Take(UserFile(kRegistrationRecordFile));
  // Fills the disk to the last byte.
  {
    FILE* filler = std::fopen(UserFile("filler").c_str(), "wb");
    ASSERT_NE(filler, nullptr);
    const std::string block(4096, 'f');
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
    }
    std::fclose(filler);
    FILE* bytes = std::fopen(UserFile("filler-bytes").c_str(), "wb");
    if (bytes) {
      while (std::fputc('f', bytes) != EOF && std::fflush(bytes) == 0) {
      }
      std::fclose(bytes);
    }
  }

  CQuorvaneApp& app = Start({});

  ASSERT_NE(app.MainFrame(), nullptr);
  EXPECT_TRUE(app.MainFrame()->isVisible());
  EXPECT_THAT(m_desktop.Record(), IsEmpty());
  EXPECT_THAT(m_databaseUpdates, IsEmpty());
  for (const auto& [file, snapshot] : before) EXPECT_EQ(Take(file), snapshot) << file;
  EXPECT_EQ(Take(UserFile(kRegistrationRecordFile)), record);
  for (const auto& entry : fs::recursive_directory_iterator(m_paths.dataHome)) {
    EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
  }
}

}  // namespace
}  // namespace quorvane::test
