/*
 * Checks a written folder archive against the disk and counts an archive's entries.
 * ArchiveGivesBackFolder steps the reader and the walk's entry list in lockstep, requiring equal
 * paths and kinds. For each file, DataMatches compares the reader's data chunks with the file now
 * on disk, after checking that it is the same unchanged file. CountFolderArchive reads every entry
 * through the same reader and only tallies kinds.
 */
#include "services/FolderReadBack.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "platform/CFileException.h"
#include "platform/DescriptorIo.h"
#include "services/FolderTree.h"

namespace quorvane {

namespace {

// The entry's data, as the reader gives it, against the file at path.
bool DataMatches(ArchiveReader& reader, const std::string& path, const FileIdentity& walked) {
  // Opening without following a link, and failing to open, both count as a mismatch.
  const tree::Descriptor file(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  if (!file.Valid()) return false;
  try {
    // The file must have the identity recorded by the walk; a read error here counts as a mismatch
    // rather than throwing.
    if (!IdentityOfDescriptor(file.Get(), path).Unchanged(walked)) return false;
  } catch (const CFileException&) {
    return false;
  }
  std::unique_ptr<unsigned char[]> held;
  std::size_t heldSize = 0;
  for (;;) {
    const unsigned char* bytes = nullptr;
    std::size_t count = 0;
    if (!reader.ReadData(bytes, count)) return false;
    if (count == 0) break;
    // The buffer only grows, to the largest chunk the reader has given.
    if (heldSize < count) {
      held = std::make_unique_for_overwrite<unsigned char[]>(count);
      heldSize = count;
    }
    if (ReadFully(file.Get(), held.get(), count) != static_cast<ssize_t>(count) ||
        std::memcmp(held.get(), bytes, count) != 0) {
      return false;
    }
  }
  unsigned char extra = 0;
  // A further read must give 0 bytes, otherwise the file is longer than the archived data.
  return ReadFully(file.Get(), &extra, 1) == 0;
}

}  // namespace

std::string PathOnDisk(const std::string& folder, const std::string& entryPath) {
  const std::size_t slash = entryPath.find('/');
  return slash == std::string::npos ? folder : tree::JoinPath(folder, entryPath.substr(slash + 1));
}

bool ArchiveGivesBackFolder(const ArchiveSource& source, const std::string& folder,
                            const std::string& topName, const std::vector<WalkedEntry>& entries) {
  ArchiveReader reader(source, topName);
  ArchiveEntry entry;
  for (const WalkedEntry& walked : entries) {
    // Hard-link entries are compared only by path and kind, since they carry no data.
    if (reader.Next(entry) != ArchiveReader::Step::Entry || entry.path != walked.path ||
        entry.kind != walked.kind) {
      return false;
    }
    if (walked.kind == ArchiveEntry::Kind::File &&
        !DataMatches(reader, PathOnDisk(folder, walked.path), walked.identity)) {
      return false;
    }
  }
  // Any entry beyond the walked ones makes the archive differ.
  return reader.Next(entry) == ArchiveReader::Step::End;
}

std::optional<FolderCount> CountFolderArchive(const ArchiveSource& source,
                                              const std::string& topName) {
  ArchiveReader reader(source, topName);
  FolderCount count;
  ArchiveEntry entry;
  for (bool first = true;; first = false) {
    switch (reader.Next(entry)) {
      case ArchiveReader::Step::Entry:
        break;
      case ArchiveReader::Step::End:
        return count;
      case ArchiveReader::Step::Refused:
      case ArchiveReader::Step::SourceFailed:
        return std::nullopt;
    }
    // The first entry is the folder itself and is left out of the count.
    if (first) continue;  // the folder itself
    switch (entry.kind) {
      case ArchiveEntry::Kind::Folder:
        ++count.folders;
        break;
      case ArchiveEntry::Kind::File:
        ++count.files;
        break;
      case ArchiveEntry::Kind::Link:
      case ArchiveEntry::Kind::HardLink:
        ++count.links;
        break;
    }
  }
}

}  // namespace quorvane
