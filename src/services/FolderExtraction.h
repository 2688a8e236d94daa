#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace quorvane {

class ArchiveReader;

// How an extraction ended, and what it made.
struct Extraction {
  enum class End { Done, Refused, SourceFailed };
  End end = End::Done;
  std::string why;  // Refused: the reason, a text a person reads
  std::uint64_t files = 0;
  std::uint64_t folders = 0;  // besides the folder itself
  std::uint64_t links = 0;    // symbolic and hard
};

// Told of each entry before it is made (its name in the archive).
using ExtractProgress = std::function<void(const std::string& entryPath)>;

// Restores the archive's entries into the empty folder open as folderFd, which stands for the
// archive's first entry (the folder itself). Each entry is made only after it was checked: its
// folder must be a folder an earlier entry made, reached without following a link; its name
// must be free (a second entry of one name is refused), and one the file system holds; a hard
// link must name a file an earlier entry made. Files are made new (never through a link), with
// their recorded permission bits (less the set-id and sticky bits, under the umask) and
// modification time; folders get theirs once everything in them is made, the folder itself
// last. File errors throw CFileException, naming the entry under shownFolder.
Extraction ExtractFolderArchive(ArchiveReader& reader, int folderFd, const std::string& shownFolder,
                                const ExtractProgress& progress);

}  // namespace quorvane
