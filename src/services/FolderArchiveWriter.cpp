/*
 * Writes a folder tree as a pax archive whose bytes are passed to a caller's sink as they are
 * produced, and estimates a folder's size beforehand. FolderWriter walks the folder depth first
 * through descriptors, in sorted name order, never following a link. It hands each entry's header
 * and data to PaxWriter, and records every written entry in a FolderWalk so the archive can later
 * be read back against the disk. Files with several links are written once, and their later names
 * become hard-link entries. Cancellation through the progress callback stops the walk and leaves
 * the archive unclosed. SurveyFolder counts entries and regular-file bytes without writing
 * anything.
 */
#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <utility>

#include "platform/CFileException.h"
#include "services/ArchiveLocale.h"
#include "services/FolderArchive.h"
#include "services/FolderTree.h"

namespace quorvane {

namespace {

using tree::Descriptor;
using tree::JoinPath;
using tree::ThrowFileError;

// 1 MiB per read call. Progress is also reported once per chunk of this size.
constexpr std::size_t kReadBytes = std::size_t{1} << 20;

// libarchive's writing end: the archive's bytes go to the sink as libarchive makes them (no
// blocking into records). An exception from the sink is kept and thrown again once libarchive
// has returned, so it never crosses libarchive's own frames.
class PaxWriter {
 public:
  // The writer passes itself as libarchive's client data, so the static Write callback can reach
  // the sink and m_error. There are no open or close callbacks.
  PaxWriter(const ArchiveSink& sink, std::string folder)
      : m_archive(archive_write_new()), m_sink(sink), m_folder(std::move(folder)) {
    if (m_archive == nullptr) throw std::bad_alloc();
    archive_write_set_format_pax(m_archive);
    archive_write_set_bytes_per_block(m_archive, 0);
    Check(archive_write_open2(m_archive, this, nullptr, Write, nullptr, nullptr));
  }
  ~PaxWriter() { archive_write_free(m_archive); }
  PaxWriter(const PaxWriter&) = delete;
  PaxWriter& operator=(const PaxWriter&) = delete;

  // Turns one ArchiveEntry into a pax header. A hard link is stored as a regular file of size 0
  // that names its target, because its data is held only by the first name's entry.
  void Header(const ArchiveEntry& entry) {
    const std::unique_ptr<archive_entry, void (*)(archive_entry*)> header(archive_entry_new(),
                                                                          archive_entry_free);
    if (!header) throw std::bad_alloc();
    archive_entry* e = header.get();
    archive_entry_copy_pathname(e, entry.path.c_str());
    switch (entry.kind) {
      case ArchiveEntry::Kind::Folder:
        archive_entry_set_filetype(e, AE_IFDIR);
        break;
      case ArchiveEntry::Kind::File:
        archive_entry_set_filetype(e, AE_IFREG);
        // CopyData writes exactly this many bytes, padding with zeros if the file shrank, so the
        // data always matches the size in the header.
        archive_entry_set_size(e, static_cast<la_int64_t>(entry.size));
        break;
      case ArchiveEntry::Kind::Link:
        archive_entry_set_filetype(e, AE_IFLNK);
        archive_entry_copy_symlink(e, entry.target.c_str());
        break;
      case ArchiveEntry::Kind::HardLink:
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_copy_hardlink(e, entry.target.c_str());
        archive_entry_set_size(e, 0);
        break;
    }
    // 07777 keeps the permission bits plus the set-id and sticky bits. The file-type bits come
    // from archive_entry_set_filetype above.
    archive_entry_set_perm(e, static_cast<mode_t>(entry.mode & 07777));
    archive_entry_set_mtime(e, static_cast<time_t>(entry.mtimeSeconds),
                            static_cast<long>(entry.mtimeNanoseconds));
    // A name that is not UTF-8 is written byte for byte, with a warning: not a failure.
    Check(archive_write_header(m_archive, e));
  }

  void Data(const unsigned char* bytes, std::size_t count) {
    // A negative result is routed through Check as fatal. An exception stored by the sink is
    // therefore rethrown first, and otherwise a CFileException is built from archive_errno.
    if (archive_write_data(m_archive, bytes, count) < 0) Check(ARCHIVE_FATAL);
  }

  void Close() { Check(archive_write_close(m_archive)); }

 private:
  // Returning count tells libarchive every byte was taken. Returning -1 makes the libarchive call
  // fail, and Check then rethrows the stored exception instead of a generic archive error.
  static la_ssize_t Write(struct archive*, void* self, const void* buffer, size_t count) {
    auto* writer = static_cast<PaxWriter*>(self);
    try {
      writer->m_sink(static_cast<const unsigned char*>(buffer), count);
      return static_cast<la_ssize_t>(count);
    } catch (...) {
      writer->m_error = std::current_exception();
      return -1;
    }
  }

  // A sink exception takes precedence over libarchive's result, and std::exchange clears it so it
  // is not thrown twice. ARCHIVE_OK and ARCHIVE_WARN pass, while ARCHIVE_FAILED and ARCHIVE_FATAL
  // throw. An errno of 0 becomes the generic cause.
  void Check(int result) {
    if (m_error) std::rethrow_exception(std::exchange(m_error, nullptr));
    if (result < ARCHIVE_WARN) {
      const int error = archive_errno(m_archive);
      throw CFileException(
          error != 0 ? CFileException::CauseFromErrno(error) : CFileException::generic, m_folder,
          error);
    }
  }

  struct archive* m_archive;
  // Held by reference, so the sink must outlive the writer.
  const ArchiveSink& m_sink;
  std::string m_folder;
  std::exception_ptr m_error;
};

// Only the kind, path, permission bits and modification time with nanoseconds come from the stat.
// Callers fill in size and target.
ArchiveEntry EntryOf(ArchiveEntry::Kind kind, std::string path, const struct stat& st) {
  ArchiveEntry entry;
  entry.kind = kind;
  entry.path = std::move(path);
  entry.mode = static_cast<std::uint32_t>(st.st_mode & 07777);
  entry.mtimeSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
  entry.mtimeNanoseconds = static_cast<std::uint32_t>(st.st_mtim.tv_nsec);
  return entry;
}

// One walk of a folder into an archive.
class FolderWriter {
 public:
  // Constructing m_pax already opens the libarchive writer. m_folder refers to the caller's
  // string, which must outlive the writer.
  FolderWriter(const std::string& folder, const ArchiveSink& sink, const WalkProgress& progress)
      : m_folder(folder), m_pax(sink, folder), m_progress(progress) {}

  // The top folder is archived under topName rather than its real path, so every entry path starts
  // with "topName/". Run moves m_walk out, so it is meant to be called once.
  FolderWalk Run(const std::string& topName) {
    const ArchiveLocale utf8Names;
    Descriptor top(open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!top.Valid()) ThrowFileError(errno, m_folder);
    struct stat st {};
    if (fstat(top.Get(), &st) != 0) ThrowFileError(errno, m_folder);
    Add(EntryOf(ArchiveEntry::Kind::Folder, topName, st));
    // Close, which writes the archive's end, runs only after a complete walk. A cancelled walk
    // returns with cancelled set and the archive left open.
    if (WalkFolder(top.Get(), topName, m_folder)) m_pax.Close();
    return std::move(m_walk);
  }

 private:
  // Writes the entries of the open folder (archived as path, shown as shown); false when the
  // walk was cancelled.
  bool WalkFolder(int fd, const std::string& path, const std::string& shown) {
    // Names come back sorted by their bytes, so an unchanged folder is written in the same order
    // each time.
    for (const std::string& name : tree::ListFolder(fd, shown)) {
      // entryPath is the name inside the archive, while entryShown is the real path used in errors
      // and in the leftOut and changed lists.
      const std::string entryPath = path + "/" + name;
      const std::string entryShown = JoinPath(shown, name);
      struct stat st {};
      // AT_SYMLINK_NOFOLLOW makes a link classify as a link rather than as whatever it points to.
      if (fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        ThrowFileError(errno, entryShown);
      }
      bool goOn = true;
      if (S_ISDIR(st.st_mode)) {
        // A folder's header precedes its contents, which is what extraction requires: each entry's
        // folder must have been made by an earlier entry.
        Add(EntryOf(ArchiveEntry::Kind::Folder, entryPath, st));
        // OpenFolderAt does not follow links, so a folder replaced by a link since fstatat fails
        // to open and throws.
        const Descriptor sub = tree::OpenFolderAt(fd, name);
        if (!sub.Valid()) ThrowFileError(errno, entryShown);
        goOn = WalkFolder(sub.Get(), entryPath, entryShown);
      } else if (S_ISREG(st.st_mode)) {
        goOn = AddFile(fd, name, EntryOf(ArchiveEntry::Kind::File, entryPath, st), entryShown);
      } else if (S_ISLNK(st.st_mode)) {
        ArchiveEntry link = EntryOf(ArchiveEntry::Kind::Link, entryPath, st);
        // A link's st_size is its target's length. The buffer is one byte longer, and the result
        // is cut to the count readlinkat returned.
        link.target = ReadLink(fd, name, static_cast<std::size_t>(st.st_size), entryShown);
        Add(link);
      } else {
        // Sockets, FIFOs and device files are not archived; only their shown path is listed.
        m_walk.leftOut.push_back(entryShown);
      }
      // A false result returns through every level of the recursion without visiting further
      // names.
      if (!goOn) {
        m_walk.cancelled = true;
        return false;
      }
    }
    return true;
  }

  // The header is written before the entry is recorded, so a throwing header leaves no record of
  // it. Folders and links carry an empty identity.
  void Add(const ArchiveEntry& entry, const FileIdentity& identity = {}) {
    m_pax.Header(entry);
    m_walk.entries.push_back({entry.kind, entry.path, identity});
  }

  static std::string ReadLink(int fd, const std::string& name, std::size_t size,
                              const std::string& shown) {
    std::string target(size + 1, '\0');
    const ssize_t got = readlinkat(fd, name.c_str(), target.data(), target.size());
    if (got < 0) ThrowFileError(errno, shown);
    target.resize(static_cast<std::size_t>(got));
    return target;
  }

  // A regular file, opened without following a link and locked as an original is; a second
  // name of a file already written goes as a link to the first. False when cancelled.
  bool AddFile(int folderFd, const std::string& name, ArchiveEntry entry,
               const std::string& shown) {
    // O_NOFOLLOW makes a file replaced by a link since fstatat fail to open. O_NONBLOCK keeps the
    // open from waiting if it has become a FIFO.
    Descriptor file(
        openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!file.Valid()) ThrowFileError(errno, shown);
    // The lock is held until the descriptor closes. Any flock failure is reported as a sharing
    // violation, whatever errno says.
    if (flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
      throw CFileException(CFileException::sharingViolation, shown, errno);
    }
    // The identity comes from the open descriptor, so it describes the very file that is copied.
    const FileIdentity read = IdentityOfDescriptor(file.Get(), shown);
    if (read.links > 1) {
      // The map is keyed by device and inode and keeps the first archive path seen. A later name
      // of the same file becomes a HardLink entry pointing at that path, with no data and no read.
      const auto [first, added] = m_firstNames.try_emplace({read.device, read.inode}, entry.path);
      if (!added) {
        entry.kind = ArchiveEntry::Kind::HardLink;
        entry.target = first->second;
        Add(entry, read);
        return true;
      }
    }
    // The size comes from the descriptor's identity, not from the earlier fstatat.
    entry.size = read.length;
    Add(entry, read);
    if (!m_progress(shown, m_bytesRead)) return false;
    if (!CopyData(file.Get(), read.length, shown)) return false;
    // The identity is read again after copying. Any difference lists the file as changed, but the
    // archive keeps what was read.
    if (!IdentityOfDescriptor(file.Get(), shown).Unchanged(read)) m_walk.changed.push_back(shown);
    return true;
  }

  // The file's first length bytes into the archive; a file that shrank meanwhile is made up
  // with zeros and counted as changed. False when cancelled.
  bool CopyData(int fd, std::uint64_t length, const std::string& shown) {
    // One buffer is allocated on first use and reused for every file. Its contents are never
    // zeroed in advance.
    if (!m_buffer) m_buffer = std::make_unique_for_overwrite<unsigned char[]>(kReadBytes);
    bool shrank = false;
    // The loop stops at the recorded length, so bytes a file gained meanwhile are not written. For
    // example, for a 3 MiB file whose reads end after 2 MiB, the last 1 MiB is written as zeros.
    for (std::uint64_t done = 0; done < length;) {
      const auto wanted =
          static_cast<std::size_t>(std::min<std::uint64_t>(kReadBytes, length - done));
      // Once the end was hit early, no further reads are made; only zero chunks follow.
      ssize_t got = shrank ? 0 : read(fd, m_buffer.get(), wanted);
      if (got < 0) {
        // An interrupted read is retried without counting any bytes.
        if (errno == EINTR) continue;
        ThrowFileError(errno, shown);
      }
      if (got == 0) {
        shrank = true;
        std::memset(m_buffer.get(), 0, wanted);
        got = static_cast<ssize_t>(wanted);
      }
      m_pax.Data(m_buffer.get(), static_cast<std::size_t>(got));
      done += static_cast<std::uint64_t>(got);
      m_bytesRead += static_cast<std::uint64_t>(got);
      // The total passed to progress runs across all files and includes zero padding.
      if (!m_progress(shown, m_bytesRead)) return false;
    }
    if (shrank) m_walk.changed.push_back(shown);
    return true;
  }

  const std::string& m_folder;
  PaxWriter m_pax;
  const WalkProgress& m_progress;
  FolderWalk m_walk;
  // Holds only files with more than one link.
  std::map<std::pair<std::uint64_t, std::uint64_t>, std::string> m_firstNames;
  std::unique_ptr<unsigned char[]> m_buffer;
  std::uint64_t m_bytesRead = 0;
};

}  // namespace

// Each call uses a fresh writer, so the hard-link map and byte total start empty.
FolderWalk WriteFolderArchive(const std::string& folder, const std::string& topName,
                              const ArchiveSink& sink, const WalkProgress& progress) {
  FolderWriter writer(folder, sink, progress);
  return writer.Run(topName);
}

// Uses the same listing and descriptor walk as the archive writer, without following links. It
// counts every entry below the top, including kinds the archive leaves out, but adds only regular
// files' st_size to bytes. std::function lets the lambda call itself.
FolderSurvey SurveyFolder(const std::string& folder) {
  FolderSurvey survey;
  const std::function<void(int, const std::string&)> walk = [&](int fd, const std::string& shown) {
    for (const std::string& name : tree::ListFolder(fd, shown)) {
      struct stat st {};
      if (fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        ThrowFileError(errno, JoinPath(shown, name));
      }
      ++survey.entries;
      if (S_ISREG(st.st_mode)) survey.bytes += static_cast<std::uint64_t>(st.st_size);
      if (!S_ISDIR(st.st_mode)) continue;
      const Descriptor sub = tree::OpenFolderAt(fd, name);
      if (!sub.Valid()) ThrowFileError(errno, JoinPath(shown, name));
      walk(sub.Get(), JoinPath(shown, name));
    }
  };
  const Descriptor top(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!top.Valid()) ThrowFileError(errno, folder);
  walk(top.Get(), folder);
  return survey;
}

}  // namespace quorvane
