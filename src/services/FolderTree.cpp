/*
 * Descriptor-based helpers shared by the folder walks and extraction: an owning descriptor,
 * opening a subfolder without following links, a sorted listing, and error throwing.
 */
#include "services/FolderTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/CFileException.h"

namespace quorvane::tree {

Descriptor::~Descriptor() {
  if (m_fd >= 0) close(m_fd);
}

// The self-check keeps a self-move from closing the descriptor it is about to keep.
Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    if (m_fd >= 0) close(m_fd);
    m_fd = other.Release();
  }
  return *this;
}

int Descriptor::Release() noexcept {
  const int fd = m_fd;
  m_fd = -1;
  return fd;
}

void ThrowFileError(int error, const std::string& path) {
  throw CFileException(CFileException::CauseFromErrno(error), path, error);
}

Descriptor OpenFolderAt(int folderFd, const std::string& name) {
  return Descriptor(
      openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

std::vector<std::string> ListFolder(int folderFd, const std::string& shownPath) {
  // The directory stream takes a descriptor of its own, read from the start.
  const int copy = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (copy < 0) ThrowFileError(errno, shownPath);
  // On success the stream owns copy and closedir closes it. On failure errno is saved first,
  // because close may change it.
  DIR* stream = fdopendir(copy);
  if (stream == nullptr) {
    const int error = errno;
    close(copy);
    ThrowFileError(error, shownPath);
  }
  std::vector<std::string> names;
  // readdir returns null both at the end and on error, so only a cleared errno tells the two
  // apart.
  errno = 0;
  while (const dirent* entry = readdir(stream)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
    errno = 0;
  }
  const int error = errno;
  closedir(stream);
  if (error != 0) ThrowFileError(error, shownPath);
  // readdir's order depends on the file system, and sorting makes the listing repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

std::string JoinPath(const std::string& path, const std::string& name) {
  // An empty path yields the bare name, and a trailing slash is not doubled: "/" and "a" give
  // "/a".
  if (path.empty()) return name;
  return path.back() == '/' ? path + name : path + "/" + name;
}

}  // namespace quorvane::tree
