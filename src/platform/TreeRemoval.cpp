#include "platform/TreeRemoval.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace quorvane {

namespace {

// The layout of getdents64's records (linux_dirent64).
struct DirectoryRecord {
  unsigned long long inode;
  long long offset;
  unsigned short length;
  unsigned char type;
  char name[1];
};

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Empties the open folder; false when something stayed. Each pass reads the folder from its
// start and removes what it can, until a pass finds it empty or removes nothing.
bool EmptyFolder(int fd) noexcept {
  for (;;) {
    if (lseek(fd, 0, SEEK_SET) != 0) return false;
    bool sawEntry = false;
    bool removedOne = false;
    alignas(DirectoryRecord) char buffer[512];
    for (;;) {
      const long got = syscall(SYS_getdents64, fd, buffer, sizeof buffer);
      if (got < 0) return false;
      if (got == 0) break;
      for (long at = 0; at < got;) {
        const auto* record = reinterpret_cast<const DirectoryRecord*>(buffer + at);
        at += record->length;
        if (IsDotOrDotDot(record->name)) continue;
        sawEntry = true;
        if (RemoveTreeAt(fd, record->name)) removedOne = true;
      }
    }
    if (!sawEntry) return true;
    if (!removedOne) return false;
  }
}

}  // namespace

bool RemoveTreeAt(int folderFd, const char* name) noexcept {
  if (unlinkat(folderFd, name, 0) == 0) return true;
  if (errno != EISDIR && errno != EPERM) return errno == ENOENT;
  // A folder closed to its owner (restored with its own bits) is opened to the owner first, and
  // so is every folder before it is emptied: the tree goes, so its bits do not matter.
  constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  int fd = openat(folderFd, name, kFlags);
  if (fd < 0 && errno == EACCES && fchmodat(folderFd, name, S_IRWXU, AT_SYMLINK_NOFOLLOW) == 0) {
    fd = openat(folderFd, name, kFlags);
  }
  if (fd < 0) return false;
  fchmod(fd, S_IRWXU);
  const bool emptied = EmptyFolder(fd);
  const int savedErrno = errno;
  close(fd);
  if (!emptied) {
    errno = savedErrno;
    return false;
  }
  return unlinkat(folderFd, name, AT_REMOVEDIR) == 0 || errno == ENOENT;
}

}  // namespace quorvane
