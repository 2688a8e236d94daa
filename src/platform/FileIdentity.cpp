/*
 * Builds FileIdentity records from stat data. The record can come from an open CFile (its
 * descriptor, with errors naming its path), from a bare descriptor, or from a name.
 */
#include "platform/FileIdentity.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/CFile.h"
#include "platform/CFileException.h"

namespace quorvane {

namespace {

// The nanosecond part of the modification time is kept, so Unchanged tells apart two writes within
// the same second.
FileIdentity FromStat(const struct stat& st) {
  FileIdentity identity;
  identity.device = static_cast<std::uint64_t>(st.st_dev);
  identity.inode = static_cast<std::uint64_t>(st.st_ino);
  identity.length = static_cast<std::uint64_t>(st.st_size);
  identity.modifiedSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
  identity.modifiedNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
  identity.links = static_cast<std::uint64_t>(st.st_nlink);
  return identity;
}

}  // namespace

FileIdentity IdentityOf(const CFile& file) {
  return IdentityOfDescriptor(file.Descriptor(), file.GetFilePath());
}

FileIdentity IdentityOfDescriptor(int descriptor, const std::string& name) {
  struct stat st {};
  // fstat failing, for example on a closed descriptor (EBADF), throws with the cause mapped from
  // errno.
  if (fstat(descriptor, &st) != 0) {
    const int error = errno;
    throw CFileException(CFileException::CauseFromErrno(error), name, error);
  }
  return FromStat(st);
}

std::optional<FileIdentity> IdentityOfName(const std::string& fileName) {
  struct stat st {};
  // stat follows symbolic links. Any failure, not only ENOENT, gives nullopt.
  if (stat(fileName.c_str(), &st) != 0) return std::nullopt;
  return FromStat(st);
}

}  // namespace quorvane
