#pragma once

#include <cstdint>

namespace quorvane {

class CFile;

// A file's permission bits and modification time.
struct FileStamp {
  std::uint32_t mode = 0;  // 07777 bits
  std::int64_t mtimeSeconds = 0;
  std::uint32_t mtimeNanoseconds = 0;
};

// Reads the stamp of an open file; throws CFileException on failure.
FileStamp ReadFileStamp(const CFile& file);

// Gives an open file the recorded modification time and the recorded permission bits, less the
// set-id and sticky bits and under the umask; throws CFileException on failure.
void ApplyFileStamp(CFile& file, const FileStamp& stamp);

}  // namespace quorvane
