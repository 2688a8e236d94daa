#include "platform/NameCheck.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/CFile.h"
#include "platform/CFileException.h"
#include "platform/HiddenList.h"

namespace quorvane {

namespace {

constexpr char kAsideMark[] = ".quorvane-moving-";

// A short name in the file's folder, so that it fits whatever the file's own name.
std::string AsideName(const std::string& name, int attempt) {
  const std::string folder = SplitPath(name).folder;
  return (folder == "/" ? std::string() : folder) + "/" + kAsideMark + std::to_string(getpid()) +
         "-" + std::to_string(attempt);
}

// True when another open file description holds the file's lock (another run reads it).
bool LockedElsewhere(const std::string& fileName) {
  const int fd = open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);
  return locked;
}

}  // namespace

std::optional<std::string> MoveAsideIfStill(const std::string& name, const FileIdentity& expected) {
  struct stat st {};
  if (lstat(name.c_str(), &st) != 0) return std::nullopt;  // nothing there to move
  std::string aside;
  for (int attempt = 0;; ++attempt) {
    if (attempt == 16) throw CFileException(CFileException::accessDenied, name, EEXIST);
    aside = AsideName(name, attempt);
    if (CFile::RenameNoReplace(name, aside, name)) break;
  }
  const std::optional<FileIdentity> moved = IdentityOfName(aside);
  if (moved && moved->Unchanged(expected)) return aside;
  // Another file: back where it was. Should the name have been taken again meanwhile, the file
  // stays aside, and the error names where it is.
  if (!CFile::RenameNoReplace(aside, name, aside)) {
    throw CFileException(CFileException::accessDenied, aside, EEXIST);
  }
  return std::nullopt;
}

bool RemoveIfStill(const std::string& name, const FileIdentity& expected) {
  const std::optional<std::string> aside = MoveAsideIfStill(name, expected);
  if (!aside) return false;
  // A file another run holds open is not removed, as exclusive sharing promises.
  if (LockedElsewhere(*aside)) {
    CFile::RenameNoReplace(*aside, name, *aside);
    throw CFileException(CFileException::sharingViolation, name, EWOULDBLOCK);
  }
  if (unlink(aside->c_str()) != 0) {
    const int error = errno;
    throw CFileException(CFileException::CauseFromErrno(error), name, error);
  }
  // The hidden mark belonged to the removed file, not to a later one of the same name.
  try {
    SetListedHidden(name, false);
  } catch (const CFileException&) {
    // The file is gone; a stale line in the folder's list is harmless to that.
  }
  CFile::SyncDirectoryOf(name);
  return true;
}

bool NameCanBeRemoved(const std::string& name) {
  const PathParts parts = SplitPath(name);
  const std::string entry = parts.folder + "/" + parts.name;
  if (faccessat(AT_FDCWD, parts.folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return false;
  struct stat folderStat {};
  struct stat entryStat {};
  if (stat(parts.folder.c_str(), &folderStat) != 0 || lstat(entry.c_str(), &entryStat) != 0) {
    return false;
  }
  if ((folderStat.st_mode & S_ISVTX) == 0) return true;
  const uid_t user = geteuid();
  return user == 0 || user == folderStat.st_uid || user == entryStat.st_uid;
}

}  // namespace quorvane
