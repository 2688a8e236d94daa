/*
 * Reads a folder's tar archive through libarchive, which pulls bytes from an ArchiveSource through
 * the static Read callback, and checks each header before handing it out. Next applies the name
 * rules of NameRefusal and accepts only folders, files, symbolic links and hard links. It requires
 * the first entry, and only that one, to be the top folder. ReadData hands out a File's data
 * blocks and refuses any gap between them. A refusal or a source failure sticks: Refuse and
 * LibraryFailure record it, and every later Next returns it.
 */
#include "services/ArchiveReader.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include <string_view>
#include <utility>

#include "format/RestoredName.h"
#include "services/ArchiveLocale.h"

namespace quorvane {

namespace {

constexpr std::size_t kNameMax = 255;  // bytes in one component, on the file systems of Linux

// Why a name is no name under topName ("top", "top/a"), or empty; a trailing slash is taken off
// first.
std::string NameRefusal(std::string& path, const std::string& topName) {
  // Only one trailing slash goes; a lone "/" keeps its size of 1 and is then refused as absolute.
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  const std::string shown = VisibleName(path);
  if (path.empty()) return FillText(QUORVANE_TEXT("Core", "an entry has no name"), {});
  if (path.front() == '/') {
    return FillText(QUORVANE_TEXT("Core", "an entry has an absolute name (%1)"), {shown});
  }
  std::size_t start = 0;
  // Each slash-separated part is checked in turn; for "top/a", the parts are "top" (which must
  // equal topName) and "a", and start then reaches 6, past the size of 5, which ends the loop.
  for (bool first = true; start <= path.size(); first = false) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string_view part = std::string_view(path).substr(start, end - start);
    if (part == "." || part == "..") {
      return FillText(QUORVANE_TEXT("Core", "an entry's name has a \".\" or \"..\" part (%1)"),
                      {shown});
    }
    // An empty part comes from a doubled slash, as in "top//a"; the first part must be topName
    // itself, so "topx/a" is refused for "top".
    if (part.empty() || (first && part != topName)) {
      return FillText(QUORVANE_TEXT("Core", "an entry lies outside the folder's own name (%1)"),
                      {shown});
    }
    // Parts are measured in bytes, so a name of fewer characters in multibyte UTF-8 can still be
    // too long.
    if (part.size() > kNameMax) return FillText(kNameNotHeldText, {shown});
    start = end + 1;
  }
  return {};
}

}  // namespace

ArchiveReader::ArchiveReader(ArchiveSource source, std::string topName)
    : m_locale(std::make_unique<ArchiveLocale>()),
      m_source(std::move(source)),
      m_topName(std::move(topName)),
      m_archive(archive_read_new()) {
  if (m_archive == nullptr) throw std::bad_alloc();
  archive_read_support_format_tar(m_archive);
  // The failure is recorded here, so the first Next returns it without reading.
  if (archive_read_open(m_archive, this, nullptr, Read, nullptr) != ARCHIVE_OK) {
    LibraryFailure();
    m_first = false;
  }
}

ArchiveReader::~ArchiveReader() {
  archive_read_free(m_archive);
}

long ArchiveReader::Read(struct archive* archive, void* self, const void** buffer) {
  auto* reader = static_cast<ArchiveReader*>(self);
  const unsigned char* bytes = nullptr;
  std::size_t count = 0;
  // Once the source has failed it is never asked again, and the flag lets LibraryFailure report
  // SourceFailed rather than a format refusal.
  if (reader->m_sourceFailed || !reader->m_source(bytes, count)) {
    reader->m_sourceFailed = true;
    archive_set_error(archive, EIO, "the crypt gives no more bytes");
    return -1;
  }
  *buffer = bytes;
  return static_cast<long>(count);
}

ArchiveReader::Step ArchiveReader::Refuse(std::string why) {
  m_why = std::move(why);
  m_failure = Step::Refused;
  return Step::Refused;
}

ArchiveReader::Step ArchiveReader::LibraryFailure() {
  // A library error that follows a source failure comes from the source, so it is reported as
  // SourceFailed, with no text.
  if (m_sourceFailed) {
    m_failure = Step::SourceFailed;
    return Step::SourceFailed;
  }
  const char* error = archive_error_string(m_archive);
  return Refuse(FillText(QUORVANE_TEXT("Core", "it is no readable pax archive (%1)"),
                         {error != nullptr ? error : ""}));
}

ArchiveReader::Step ArchiveReader::Next(ArchiveEntry& entry) {
  // After a refusal or a source failure, the same Step comes back without libarchive being called.
  if (!m_why.empty() || m_sourceFailed) return m_failure;
  archive_entry* header = nullptr;
  const int result = archive_read_next_header(m_archive, &header);
  if (result == ARCHIVE_EOF) {
    // An archive with no entries at all is refused, because the top folder must come first.
    return m_first ? Refuse(QUORVANE_TEXT("Core", "the archive does not begin with the folder"))
                   : Step::End;
  }
  // A warning is a name that is not UTF-8, which is kept byte for byte.
  if (result < ARCHIVE_WARN) return LibraryFailure();

  const char* path = archive_entry_pathname(header);
  entry = ArchiveEntry();
  entry.path = path != nullptr ? path : "";
  // NameRefusal also drops a trailing slash from entry.path, so a folder written as "top/"
  // compares equal to topName below.
  if (std::string why = NameRefusal(entry.path, m_topName); !why.empty()) return Refuse(why);
  const std::string shown = VisibleName(entry.path);
  const char* hardlink = archive_entry_hardlink(header);
  const char* symlink = archive_entry_symlink(header);
  switch (archive_entry_filetype(header)) {
    case AE_IFDIR:
      entry.kind = ArchiveEntry::Kind::Folder;
      break;
    case AE_IFREG:
      entry.kind = ArchiveEntry::Kind::File;
      entry.size = static_cast<std::uint64_t>(archive_entry_size(header));
      break;
    case AE_IFLNK:
      entry.kind = ArchiveEntry::Kind::Link;
      entry.target = symlink != nullptr ? symlink : "";
      break;
    // Devices, FIFOs and sockets are refused; an entry of any other type is kept only when it
    // names a hard-link target, and it becomes a HardLink just below.
    default:
      // A hard link's own type is often left out.
      if (hardlink == nullptr) {
        return Refuse(FillText(
            QUORVANE_TEXT("Core", "an entry is a device, a FIFO or a socket (%1)"), {shown}));
      }
  }
  if (hardlink != nullptr) {
    entry.kind = ArchiveEntry::Kind::HardLink;
    entry.size = 0;
    entry.target = hardlink;
    // A hard link's target meets the same rules as a name, so it cannot lead outside topName.
    if (std::string why = NameRefusal(entry.target, m_topName); !why.empty()) return Refuse(why);
  }
  const bool top = entry.path == m_topName;
  // For topName "top", a first entry "top/a" is refused as not beginning with the folder, and a
  // later "top" is refused as a duplicate.
  if (top != m_first || (top && entry.kind != ArchiveEntry::Kind::Folder)) {
    return Refuse(m_first ? QUORVANE_TEXT("Core", "the archive does not begin with the folder")
                          : FillText(kDuplicateEntryText, {shown}));
  }
  if (entry.kind == ArchiveEntry::Kind::Link && entry.target.empty()) {
    return Refuse(FillText(QUORVANE_TEXT("Core", "a link leads nowhere (%1)"), {shown}));
  }
  m_first = false;
  m_dataOffset = 0;
  // Only the permission bits are kept; the file type bits are dropped.
  entry.mode = static_cast<std::uint32_t>(archive_entry_perm(header)) & 07777u;
  entry.mtimeSeconds = static_cast<std::int64_t>(archive_entry_mtime(header));
  const long nanoseconds = archive_entry_mtime_nsec(header);
  // A nanosecond count outside 0 to 999999999 is taken as 0.
  entry.mtimeNanoseconds =
      nanoseconds >= 0 && nanoseconds < 1'000'000'000 ? static_cast<std::uint32_t>(nanoseconds) : 0;
  return Step::Entry;
}

bool ArchiveReader::ReadData(const unsigned char*& bytes, std::size_t& count) {
  const void* block = nullptr;
  size_t size = 0;
  la_int64_t offset = 0;
  const int result = archive_read_data_block(m_archive, &block, &size, &offset);
  if (result == ARCHIVE_EOF) {
    count = 0;
    return true;
  }
  if (result < ARCHIVE_WARN) {
    LibraryFailure();
    return false;
  }
  // The archives of folders hold no sparse files: their data comes in one piece after another.
  if (offset != static_cast<la_int64_t>(m_dataOffset)) {
    Refuse(QUORVANE_TEXT("Core", "a file's data has holes"));
    return false;
  }
  m_dataOffset += size;
  bytes = static_cast<const unsigned char*>(block);
  count = size;
  return true;
}

}  // namespace quorvane
