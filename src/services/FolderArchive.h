#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/FileIdentity.h"

// A folder as a POSIX pax archive (libarchive), written as the folder is walked and read back
// entry by entry, never through an archive file. Every entry's name begins with the folder's
// own name (its top name): "top", "top/a.txt", "top/sub", ...
namespace quorvane {

// One entry of a folder's archive.
struct ArchiveEntry {
  enum class Kind { Folder, File, Link, HardLink };
  Kind kind = Kind::File;
  std::string path;        // "top/sub/a.txt", without a trailing slash
  std::uint32_t mode = 0;  // permission bits (07777)
  std::int64_t mtimeSeconds = 0;
  std::uint32_t mtimeNanoseconds = 0;
  std::uint64_t size = 0;  // of a File's data
  std::string target;      // Link: the link's text; HardLink: the path of the file it names
};

// An entry as the walk found it on the disk, for the read-back and the wipe.
struct WalkedEntry {
  ArchiveEntry::Kind kind = ArchiveEntry::Kind::File;
  std::string path;       // as in the archive
  FileIdentity identity;  // of a File, when it was opened to be read
};

// What a walk of a folder found before it is archived: the bytes of its files, for a meter.
struct FolderSurvey {
  std::uint64_t bytes = 0;
  std::uint64_t entries = 0;
};

// Counts the folder's entries and the bytes of its files, never following a link inside it.
// File errors (a folder that cannot be read) throw CFileException.
FolderSurvey SurveyFolder(const std::string& folder);

// Takes the archive's bytes in order.
using ArchiveSink = std::function<void(const unsigned char* bytes, std::size_t count)>;
// Told before each file is read (its path as the user would name it) and as its bytes are read
// (the bytes of files read so far); false cancels the walk.
using WalkProgress = std::function<bool(const std::string& path, std::uint64_t bytesRead)>;

// What the walk wrote.
struct FolderWalk {
  bool cancelled = false;
  std::vector<WalkedEntry> entries;  // every entry written, in order
  std::vector<std::string> leftOut;  // sockets, FIFOs and devices, as paths the user reads
  std::vector<std::string> changed;  // files that changed while they were read
};

// Walks the folder (a link to it is followed; nothing inside it is) and writes it as a pax
// archive into sink: the folder itself under topName, then its entries, each folder's sorted
// by name and before what it holds. Regular files are opened exclusively, as originals are;
// one with several hard links goes in once, and its other names in the folder as links to it.
// Sockets, FIFOs and devices are left out and named in leftOut. File errors (a file that cannot
// be opened or read) throw CFileException.
FolderWalk WriteFolderArchive(const std::string& folder, const std::string& topName,
                              const ArchiveSink& sink, const WalkProgress& progress);

}  // namespace quorvane
