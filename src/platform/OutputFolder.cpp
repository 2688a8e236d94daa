#include "platform/OutputFolder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/HiddenList.h"
#include "platform/Temporaries.h"
#include "platform/TreeRemoval.h"

namespace quorvane {

namespace {

std::string FolderPartOf(const std::string& path) {
  return path.find('/') == std::string::npos ? "." : SplitPath(path).folder;
}

// Renames the folder without replacing anything; false when the new name is taken.
bool RenameFolderNoReplace(int fromFolder, const std::string& from, const std::string& to,
                           const std::string& reportedName) {
  if (renameat2(fromFolder, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  int error = errno;
  if (error == EINVAL || error == ENOSYS) {
    // A file system without the flag: the name is looked at first, which leaves a moment in
    // which a folder made meanwhile could be replaced (only an empty one: rename replaces
    // nothing else).
    struct stat st {};
    if (lstat(to.c_str(), &st) == 0) return false;
    if (renameat(fromFolder, from.c_str(), AT_FDCWD, to.c_str()) == 0) return true;
    error = errno;
  }
  if (error == EEXIST || error == ENOTEMPTY) return false;
  throw CFileException(CFileException::CauseFromErrno(error), reportedName, error);
}

}  // namespace

OutputFolder::~OutputFolder() {
  Discard();
}

bool OutputFolder::Begin(const std::string& finalName, CFileException* error) {
  m_finalName = finalName;
  const std::string folder = FolderPartOf(finalName);
  const auto fail = [&](int osError) {
    if (error) *error = CFileException(CFileException::CauseFromErrno(osError), folder, osError);
    return false;
  };
  NoteLeftoversBeside(finalName);
  m_parentFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (m_parentFd < 0) return fail(errno);
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string temporary = TemporaryNameFor(finalName);
    const std::string name = SplitPath(temporary).name;
    int osError = 0;
    {
      // Made and known together: a signal that ends the program finds it either way.
      const SignalsHeldBack held;
      if (mkdirat(m_parentFd, name.c_str(), 0700) == 0) {
        RegisterTemporaryFolder(temporary);
        m_temporary = temporary;
      } else {
        osError = errno;
      }
    }
    if (m_temporary.empty()) {
      if (osError != EEXIST) return fail(osError);
      continue;
    }
    m_fd = openat(m_parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // Locked while it is filled, so that no run takes it for a leftover.
    if (m_fd < 0 || flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
      const int openError = errno;
      Discard();
      return fail(openError);
    }
    return true;
  }
  return fail(EEXIST);
}

bool OutputFolder::Reveal() {
  return RevealAs(m_finalName);
}

bool OutputFolder::RevealAs(const std::string& name) {
  if (syncfs(m_fd) != 0) {
    throw CFileException(CFileException::CauseFromErrno(errno), name, errno);
  }
  if (!RenameFolderNoReplace(m_parentFd, SplitPath(m_temporary).name, name, name)) return false;
  m_finalName = name;
  m_done = true;
  UnregisterTemporary(m_temporary);
  close(m_fd);
  m_fd = -1;
  close(m_parentFd);
  m_parentFd = -1;
  const int folder = open(FolderPartOf(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    const int synced = fsync(folder);
    const int osError = errno;
    close(folder);
    if (synced != 0) throw CFileException(CFileException::CauseFromErrno(osError), name, osError);
  }
  return true;
}

void OutputFolder::Discard() noexcept {
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
  if (!m_done && !m_temporary.empty()) {
    // What cannot be removed stays, recognisable by its name, and is named by a later run.
    RemoveTreeAt(m_parentFd, SplitPath(m_temporary).name.c_str());
    UnregisterTemporary(m_temporary);
    m_temporary.clear();
  }
  if (m_parentFd >= 0) close(m_parentFd);
  m_parentFd = -1;
}

}  // namespace quorvane
