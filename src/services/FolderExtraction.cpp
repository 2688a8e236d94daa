/*
 * Restores a folder archive into an already open folder, checking each entry before making
 * anything. Extractor pulls entries from ArchiveReader in archive order, and the first entry
 * stands for the open folder itself. Each later entry's folder is reached one component at a time
 * without following links. Entries are created only as new names, so an existing name is refused.
 * Folders are made owner-only and remembered; once the archive ends, StampFolders gives them their
 * recorded bits and times, deepest first. The first refusal or read failure stops the run and
 * returns the counts so far with the reason, while file errors throw.
 */
#include "services/FolderExtraction.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "format/RestoredName.h"
#include "platform/DescriptorIo.h"
#include "platform/OutputFile.h"
#include "services/ArchiveReader.h"
#include "services/FolderTree.h"

namespace quorvane {

namespace {

using tree::Descriptor;
using tree::ThrowFileError;

// Errors meaning the file system cannot hold the name: too long, an invalid byte sequence, or an
// invalid name.
bool NameNotHeld(int error) {
  return error == ENAMETOOLONG || error == EILSEQ || error == EINVAL;
}

// The folder an entry goes into, and its own name there.
struct Place {
  Descriptor folder;  // invalid: the folder of the extraction itself
  std::string name;
};

class Extractor {
 public:
  // The mask starts from 0777, so the set-id and sticky bits never reach a made file or folder.
  Extractor(ArchiveReader& reader, int folderFd, const std::string& shownFolder,
            const ExtractProgress& progress)
      : m_reader(reader),
        m_top(folderFd),
        m_shownFolder(shownFolder),
        m_progress(progress),
        m_allowedBits(OutputFile::UnderUmask(0777)) {}

  Extraction Run() {
    ArchiveEntry entry;
    ArchiveEntry top;
    for (bool first = true;; first = false) {
      switch (m_reader.Next(entry)) {
        case ArchiveReader::Step::Entry:
          break;
        case ArchiveReader::Step::End:
          // Stamping waits for the end because a folder's own bits could block making entries
          // inside it. m_made.end keeps its default of Done.
          StampFolders(top);
          return m_made;
        case ArchiveReader::Step::Refused:
        case ArchiveReader::Step::SourceFailed:
          return Failed();
      }
      if (first) {
        top = entry;  // the folder itself: the extraction's folder
        continue;
      }
      m_progress(entry.path);
      // Make has already set end and why when it returns false.
      if (!Make(entry)) return m_made;
    }
  }

 private:
  // The reader tells a failed source apart from an archive it refused.
  Extraction Failed() {
    m_made.end = m_reader.Failure() == ArchiveReader::Step::SourceFailed
                     ? Extraction::End::SourceFailed
                     : Extraction::End::Refused;
    m_made.why = m_reader.Why();
    return m_made;
  }

  // Always returns false, so callers can end with "return Refuse(...)".
  bool Refuse(const char* text, const std::string& path) {
    m_made.end = Extraction::End::Refused;
    m_made.why = FillText(text, {VisibleName(path)});
    return false;
  }

  // Where the path ("top/a/b") goes: its folder reached part by part from the extraction's
  // folder, never through a link; nullopt when a part is missing or no folder.
  std::optional<Place> PlaceOf(const std::string& path) const {
    Place place;
    // For "top/a/b", start is 4. Then "a" is opened at m_top and start becomes 6, and "b" is
    // returned as the name with a's descriptor. For "top", find gives npos, and npos + 1 wraps to
    // 0, so the name is the whole path.
    std::size_t start = path.find('/') + 1;  // after the folder's own name
    for (;;) {
      const std::size_t end = path.find('/', start);
      if (end == std::string::npos) {
        place.name = path.substr(start);
        return place;
      }
      const int at = place.folder.Valid() ? place.folder.Get() : m_top;
      // A component that is a link, missing, or not a folder fails to open, and the entry is
      // refused.
      Descriptor next = tree::OpenFolderAt(at, path.substr(start, end - start));
      if (!next.Valid()) return std::nullopt;
      place.folder = std::move(next);
      start = end + 1;
    }
  }

  // An invalid folder descriptor in a Place means the extraction's own folder.
  int FolderOf(const Place& place) const {
    return place.folder.Valid() ? place.folder.Get() : m_top;
  }

  // Makes the entry; false when it was refused.
  bool Make(const ArchiveEntry& entry) {
    const std::optional<Place> place = PlaceOf(entry.path);
    // A missing folder is also reported with the through-a-link text.
    if (!place) return Refuse(kEntryThroughLinkText, entry.path);
    const int folder = FolderOf(*place);
    const char* name = place->name.c_str();
    int result = 0;
    switch (entry.kind) {
      case ArchiveEntry::Kind::Folder:
        // Open to the owner while it is filled; its own bits come at the end.
        result = mkdirat(folder, name, 0700);
        if (result == 0) {
          // Only folders actually made are stamped at the end.
          m_folders.push_back(entry);
          ++m_made.folders;
        }
        break;
      case ArchiveEntry::Kind::File:
        return MakeFile(folder, place->name, entry);
      case ArchiveEntry::Kind::Link:
        result = symlinkat(entry.target.c_str(), folder, name);
        if (result == 0) {
          // UTIME_OMIT leaves the access time alone, and AT_SYMLINK_NOFOLLOW sets the time on the
          // link itself. The call's result is not checked.
          const timespec times[2] = {{0, UTIME_OMIT}, TimeOf(entry)};
          utimensat(folder, name, times, AT_SYMLINK_NOFOLLOW);
          ++m_made.links;
        }
        break;
      case ArchiveEntry::Kind::HardLink:
        return MakeHardLink(folder, place->name, entry);
    }
    // errno still holds the failing call's error here, since nothing runs between that call and
    // this line.
    return result == 0 || Failure(errno, entry.path);
  }

  // A creation that failed: refused when the name is taken or cannot be held, a file error
  // otherwise. Always false.
  bool Failure(int error, const std::string& path) {
    // None of the creating calls replace a name, so a repeated entry or a pre-existing name ends
    // here.
    if (error == EEXIST) return Refuse(kDuplicateEntryText, path);
    if (NameNotHeld(error)) return Refuse(kNameNotHeldText, path);
    // ThrowFileError never returns, so no return value is needed.
    ThrowFileError(error, Shown(path));
  }

  bool MakeFile(int folder, const std::string& name, const ArchiveEntry& entry) {
    // The file is made owner-only while it is written. O_EXCL together with O_NOFOLLOW refuses an
    // existing name, including a link already there.
    const Descriptor file(
        openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.Valid()) return Failure(errno, entry.path);
    // The file is counted once created, even if reading its data fails later.
    ++m_made.files;
    const unsigned char* bytes = nullptr;
    std::size_t count = 0;
    for (;;) {
      if (!m_reader.ReadData(bytes, count)) {
        // The partly written file stays, and Failed records why the reader stopped.
        Failed();
        return false;
      }
      // A count of 0 marks the end of this entry's data.
      if (count == 0) break;
      if (const int error = WriteFully(file.Get(), bytes, count)) {
        ThrowFileError(error, Shown(entry.path));
      }
    }
    const timespec times[2] = {{0, UTIME_OMIT}, TimeOf(entry)};
    // Bits and time are set after the data, since the writes themselves would change the
    // modification time.
    if (fchmod(file.Get(), static_cast<mode_t>(entry.mode & m_allowedBits)) != 0 ||
        futimens(file.Get(), times) != 0) {
      ThrowFileError(errno, Shown(entry.path));
    }
    return true;
  }

  bool MakeHardLink(int folder, const std::string& name, const ArchiveEntry& entry) {
    const std::optional<Place> target = PlaceOf(entry.target);
    struct stat st {};
    // The target must be reachable the same way as an entry, must not be the entry itself, and
    // must be a regular file that is there now; a link there fails S_ISREG under
    // AT_SYMLINK_NOFOLLOW.
    if (!target || entry.target == entry.path ||
        fstatat(FolderOf(*target), target->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode)) {
      return Refuse(kHardLinkTargetText, entry.path);
    }
    if (linkat(FolderOf(*target), target->name.c_str(), folder, name.c_str(), 0) != 0) {
      return Failure(errno, entry.path);
    }
    ++m_made.links;
    return true;
  }

  // The folders' bits and times, deepest first (each after what it holds), the folder itself
  // last.
  void StampFolders(const ArchiveEntry& top) {
    // Folders are recorded parents first, so walking in reverse stamps children before parents. A
    // parent left without search permission would otherwise block reopening its subfolders.
    for (auto it = m_folders.rbegin(); it != m_folders.rend(); ++it) {
      const std::optional<Place> place = PlaceOf(it->path);
      // Each folder is reached again by path without following links, rather than through a
      // descriptor kept open.
      Descriptor folder = place ? tree::OpenFolderAt(FolderOf(*place), place->name) : Descriptor();
      // ENOENT stands in for a path whose folders cannot be reached, because PlaceOf leaves no
      // errno of its own.
      if (!folder.Valid()) ThrowFileError(place ? errno : ENOENT, Shown(it->path));
      Stamp(folder.Get(), *it);
    }
    Stamp(m_top, top);
  }

  void Stamp(int fd, const ArchiveEntry& entry) {
    const timespec times[2] = {{0, UTIME_OMIT}, TimeOf(entry)};
    if (fchmod(fd, static_cast<mode_t>(entry.mode & m_allowedBits)) != 0 ||
        futimens(fd, times) != 0) {
      ThrowFileError(errno, Shown(entry.path));
    }
  }

  static timespec TimeOf(const ArchiveEntry& entry) {
    return {static_cast<time_t>(entry.mtimeSeconds), static_cast<long>(entry.mtimeNanoseconds)};
  }

  // The entry's name as the user reads it: under the restored folder's name.
  std::string Shown(const std::string& path) const {
    // "top/a/b" becomes shownFolder/a/b, and "top" becomes shownFolder itself.
    const std::size_t slash = path.find('/');
    return slash == std::string::npos ? m_shownFolder
                                      : tree::JoinPath(m_shownFolder, path.substr(slash + 1));
  }

  ArchiveReader& m_reader;
  // Not owned; the caller's descriptor stays open after the extraction.
  int m_top;
  const std::string& m_shownFolder;
  const ExtractProgress& m_progress;
  unsigned m_allowedBits;
  Extraction m_made;
  std::vector<ArchiveEntry> m_folders;
};

}  // namespace

Extraction ExtractFolderArchive(ArchiveReader& reader, int folderFd, const std::string& shownFolder,
                                const ExtractProgress& progress) {
  Extractor extractor(reader, folderFd, shownFolder, progress);
  return extractor.Run();
}

}  // namespace quorvane
