#include "platform/TreeRemoval.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/TempDir.h"

namespace quorvane {
namespace {

using test::TempDir;

// Runs work in a child process, as the unprivileged user nobody when this process is root (root
// is bound by no mode bits); its exit status, or -1.
int RunUnprivileged(const std::function<int()>& work) {
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    _exit(work());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// A tree is removed whole whatever bits its folders carry (a restored folder may be read-only,
// or closed even to its owner), and a link in it goes without what it leads to.
TEST(TreeRemoval, RemovesATreeWhateverItsFoldersBitsAndNeverFollowsALink) {
  TempDir dir;
  ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
  for (const mode_t top : {mode_t{0755}, mode_t{0555}, mode_t{0500}, mode_t{0300}, mode_t{0}}) {
    SCOPED_TRACE(top);
    const int status = RunUnprivileged([&dir, top] {
      namespace fs = std::filesystem;
      const std::string tree = dir / "tree";
      std::error_code error;
      fs::create_directories(tree + "/a/b", error);
      fs::create_directory(dir / "outside", error);
      fs::create_directory_symlink(dir / "outside", tree + "/a/link", error);
      for (const std::string& file :
           {tree + "/a/b/file", tree + "/top file", dir / "outside/kept"}) {
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) return 2;
        close(fd);
      }
      if (error || chmod((tree + "/a/b").c_str(), 0) != 0 ||
          chmod((tree + "/a").c_str(), 0555) != 0 || chmod(tree.c_str(), top) != 0) {
        return 3;
      }
      const int folder = open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (folder < 0 || !RemoveTreeAt(folder, "tree")) return 4;
      close(folder);
      if (fs::exists(fs::symlink_status(tree))) return 5;
      return fs::exists(dir / "outside/kept") ? 0 : 6;
    });
    EXPECT_EQ(status, 0);
  }
}

}  // namespace
}  // namespace quorvane
