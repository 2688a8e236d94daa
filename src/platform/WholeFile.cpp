/*
 * Reads small files whole, and replaces them through a temporary file written beside the final
 * name. StagedFile::Stage makes a fresh temporary, sets its mode, writes and syncs it, and keeps
 * its name. Commit renames it over the final name and then syncs the folder so that the rename
 * lasts. The destructor unlinks any temporary that was never committed. ReplaceWholeFile is one
 * Stage followed by one Commit, and every function returns 0 or the errno of the first failure.
 */
#include "platform/WholeFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/DescriptorIo.h"
#include "platform/HiddenList.h"

namespace quorvane {

namespace {

// Makes the folder's entries durable; a file system that cannot sync a folder is no failure.
int SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  // fsync failing with EINVAL means the file system cannot sync a folder, which counts as success.
  const int error = fsync(fd) != 0 && errno != EINVAL ? errno : 0;
  close(fd);
  return error;
}

}  // namespace

int ReadWholeFile(const std::string& fileName, std::string& content) {
  content.clear();
  const int fd = open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    // An interrupted read is tried again, so a signal never cuts the content short.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      close(fd);
      return error;
    }
    if (got == 0) break;
    content.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  return 0;
}

StagedFile::~StagedFile() {
  if (!m_tempName.empty()) unlink(m_tempName.c_str());
}

int StagedFile::Stage(const std::string& fileName, const std::string& content,
                      std::optional<mode_t> mode) {
  // Staging again drops the earlier temporary, so only the newest content can be committed.
  if (!m_tempName.empty()) unlink(m_tempName.c_str());
  m_tempName.clear();
  // A fresh name beside the file, made with 0666 so that the umask decides a new file's mode.
  std::string tempName;
  int fd = -1;
  // O_EXCL fails on a name already taken; up to 100 random names are tried, and any error but
  // EEXIST ends the call at once.
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    tempName = fileName + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(random());
    fd = open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0 && errno != EEXIST) return errno;
  }
  if (fd < 0) return EEXIST;
  int error = mode && fchmod(fd, *mode) != 0 ? errno : 0;
  if (error == 0) error = WriteFully(fd, content.data(), content.size());
  if (error == 0 && fsync(fd) != 0) error = errno;
  // close can report a write error held back until then, so its result counts when nothing failed
  // before.
  if (close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    unlink(tempName.c_str());
    return error;
  }
  m_fileName = fileName;
  m_tempName = std::move(tempName);
  return 0;
}

int StagedFile::Commit() {
  if (m_tempName.empty()) return EINVAL;
  if (rename(m_tempName.c_str(), m_fileName.c_str()) != 0) return errno;
  // Cleared once the rename is done, so a later Stage or the destructor never unlinks that name; a
  // failed folder sync still leaves the new file in place.
  m_tempName.clear();
  return SyncFolder(SplitPath(m_fileName).folder);
}

int ReplaceWholeFile(const std::string& fileName, const std::string& content,
                     std::optional<mode_t> mode) {
  StagedFile staged;
  const int error = staged.Stage(fileName, content, mode);
  return error != 0 ? error : staged.Commit();
}

}  // namespace quorvane
