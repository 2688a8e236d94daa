#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quorvane {

class CFile;

// Which file a name or an open file is (device and inode), how long it is, when its contents
// last changed, and how many names (hard links) it has.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t length = 0;
  std::int64_t modifiedSeconds = 0;
  std::int64_t modifiedNanoseconds = 0;
  std::uint64_t links = 0;

  // The same file on the disk, whatever happened to its contents.
  bool SameFile(const FileIdentity& other) const {
    return device == other.device && inode == other.inode;
  }
  // The same file with, as far as the file system tells, the same contents: the same length
  // and modification time.
  bool Unchanged(const FileIdentity& other) const {
    return SameFile(other) && length == other.length && modifiedSeconds == other.modifiedSeconds &&
           modifiedNanoseconds == other.modifiedNanoseconds;
  }
};

// The identity of an open file; throws CFileException when the system cannot tell it.
FileIdentity IdentityOf(const CFile& file);
// The same for a descriptor, errors naming name.
FileIdentity IdentityOfDescriptor(int descriptor, const std::string& name);

// The identity of the file a name leads to (through symbolic links); nullopt when the name
// leads to no file.
std::optional<FileIdentity> IdentityOfName(const std::string& fileName);

}  // namespace quorvane
