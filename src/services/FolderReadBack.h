#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/ArchiveReader.h"
#include "services/FolderArchive.h"

namespace quorvane {

// The path on the disk of an entry of the folder's archive ("top/a/b" in folder "/d/x" is
// "/d/x/a/b").
std::string PathOnDisk(const std::string& folder, const std::string& entryPath);

// The read-back of a folder's archive: true when the archive the source gives holds exactly the
// entries the walk wrote, in order, and each file's data is what the file under the folder now
// holds, the same file, unchanged since it was read. Read errors of the files count as a
// difference.
bool ArchiveGivesBackFolder(const ArchiveSource& source, const std::string& folder,
                            const std::string& topName, const std::vector<WalkedEntry>& entries);

// What a folder's archive holds besides the folder itself.
struct FolderCount {
  std::uint64_t files = 0;
  std::uint64_t folders = 0;
  std::uint64_t links = 0;  // symbolic and hard
};

// Reads the whole archive, each entry checked as an extraction checks it but nothing written;
// nullopt when it is refused or the source fails.
std::optional<FolderCount> CountFolderArchive(const ArchiveSource& source,
                                              const std::string& topName);

}  // namespace quorvane
