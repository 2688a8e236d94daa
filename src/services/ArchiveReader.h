#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/CoreTexts.h"
#include "services/FolderArchive.h"

struct archive;

namespace quorvane {

class ArchiveLocale;

// Gives the archive's bytes in order, a piece at a time: count 0 at their end; false when they
// cannot be had (a chunk of the crypt failed, or the user cancelled).
using ArchiveSource = std::function<bool(const unsigned char*& bytes, std::size_t& count)>;

// A folder's pax archive read entry by entry (libarchive, tar formats only), each entry checked
// before it is handed out: a name that is relative, has no "." or ".." part, lies under the
// folder's own name (topName, which the first entry is, as a folder, and no other) and has no
// part longer than a file system holds; a kind that is a folder, a file, a symbolic link or a
// hard link to a name under topName. Anything else refuses the archive.
class ArchiveReader {
 public:
  enum class Step {
    Entry,         // the next entry is in entry
    End,           // the archive ended
    Refused,       // the archive cannot be restored: Why() says why
    SourceFailed,  // the source gave no more bytes
  };

  ArchiveReader(ArchiveSource source, std::string topName);
  ~ArchiveReader();
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  Step Next(ArchiveEntry& entry);
  // The data of the File entry last handed out, a piece at a time: count 0 at its end. False
  // when it cannot be read (Failure() then says how).
  bool ReadData(const unsigned char*& bytes, std::size_t& count);
  // How the last call that failed ended: Refused or SourceFailed.
  Step Failure() const noexcept { return m_failure; }
  // Why the archive was refused: a text a person reads, naming the entry.
  const std::string& Why() const noexcept { return m_why; }

 private:
  static long Read(struct archive*, void* self, const void** buffer);
  Step Refuse(std::string why);
  Step LibraryFailure();

  std::unique_ptr<ArchiveLocale> m_locale;
  ArchiveSource m_source;
  std::string m_topName;
  struct archive* m_archive = nullptr;
  bool m_sourceFailed = false;
  bool m_first = true;
  std::uint64_t m_dataOffset = 0;  // of the entry's data read so far
  Step m_failure = Step::Refused;
  std::string m_why;
};

// The texts of the refusals that the extraction finds on the disk, with %1 the entry's name.
inline constexpr char kDuplicateEntryText[] =
    QUORVANE_TEXT("Core", "two entries have the same name (%1)");
inline constexpr char kEntryThroughLinkText[] = QUORVANE_TEXT(
    "Core", "an entry's folder is not a folder restored before it, or is a link (%1)");
inline constexpr char kHardLinkTargetText[] =
    QUORVANE_TEXT("Core", "a hard link does not name a file restored before it (%1)");
inline constexpr char kNameNotHeldText[] =
    QUORVANE_TEXT("Core", "the file system here cannot hold the name %1");

}  // namespace quorvane
