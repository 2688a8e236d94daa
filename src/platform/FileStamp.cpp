/*
 * Reads and applies a file's permission bits and modification time through its open descriptor.
 * Every failure throws a CFileException naming the file.
 */
#include "platform/FileStamp.h"

#include <sys/stat.h>

#include <cerrno>
#include <ctime>

#include "platform/CFile.h"

namespace quorvane {

namespace {

[[noreturn]] void Throw(int error, const CFile& file) {
  throw CFileException(CFileException::CauseFromErrno(error), file.GetFilePath(), error);
}

// The umask can only be read by setting it, so it is set to 0 and the old mask is put back at
// once.
mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

}  // namespace

FileStamp ReadFileStamp(const CFile& file) {
  struct stat st {};
  if (fstat(file.Descriptor(), &st) != 0) Throw(errno, file);
  FileStamp stamp;
  // 07777 keeps the permission, set-id and sticky bits and drops the file-type bits.
  stamp.mode = static_cast<std::uint32_t>(st.st_mode & 07777);
  stamp.mtimeSeconds = st.st_mtim.tv_sec;
  stamp.mtimeNanoseconds = static_cast<std::uint32_t>(st.st_mtim.tv_nsec);
  return stamp;
}

void ApplyFileStamp(CFile& file, const FileStamp& stamp) {
  // Set-id and sticky bits go, then the umask applies: a mode of 0666 under a umask of 022 becomes
  // 0644.
  const auto mode = static_cast<mode_t>(stamp.mode & 0777u) & ~CurrentUmask();
  if (fchmod(file.Descriptor(), mode) != 0) Throw(errno, file);
  timespec times[2]{};
  // UTIME_OMIT leaves the access time as it is; only the modification time is set.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(stamp.mtimeSeconds);
  // The remainder keeps the nanoseconds below one billion, the range futimens accepts.
  times[1].tv_nsec = static_cast<long>(stamp.mtimeNanoseconds % 1'000'000'000u);
  if (futimens(file.Descriptor(), times) != 0) Throw(errno, file);
}

}  // namespace quorvane
