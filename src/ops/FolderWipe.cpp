/*
 * Wipes a folder after its crypt was made, in two passes over the walked entries. The first pass
 * only gathers problems: files changed or gone, files with more hard links, and names whose
 * folders forbid deletion. Any of these keeps the whole folder, with the first non-empty list, in
 * that order, told to the user. Only then is the crypt's read back consulted. After that, files
 * are wiped and deleted, and links and folders are removed in reverse walk order.
 */
#include "ops/FolderWipe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "format/RestoredName.h"
#include "ops/Desktop.h"
#include "ops/WipeRefusals.h"
#include "platform/CFileException.h"
#include "platform/CoreTexts.h"
#include "platform/FileIdentity.h"
#include "platform/NameCheck.h"
#include "services/FolderReadBack.h"
#include "services/WipeFile.h"

namespace quorvane {

namespace {

// The identity of the regular file at path, never through a link; nullopt when there is none.
std::optional<FileIdentity> RegularFileAt(const std::string& path) {
  // O_NOFOLLOW makes a link at the path fail to open, so it gives no identity; O_NONBLOCK keeps
  // the open from waiting on a FIFO.
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<FileIdentity> identity;
  struct stat st {};
  // Anything but a regular file gives nullopt.
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) identity = IdentityOfDescriptor(fd, path);
  close(fd);
  return identity;
}

bool IsFile(const WalkedEntry& entry) {
  return entry.kind == ArchiveEntry::Kind::File;
}

// Wipes the file and deletes it while its name still leads to it; false when it was kept.
bool WipeAndDeleteFile(const std::string& path, const FileIdentity& read, Desktop& desktop) {
  if (WipeFile(path, read, desktop, desktop) != WipeResult::Wiped) return false;
  // After the wipe the name is checked again, so a different file put under the name meanwhile is
  // left in place and the entry counts as kept.
  const std::optional<FileIdentity> now = RegularFileAt(path);
  return now && now->SameFile(read) && unlink(path.c_str()) == 0;
}

// Removes the link or the emptied folder; false when it stays.
bool RemoveEntry(const std::string& path, ArchiveEntry::Kind kind) {
  struct stat st {};
  // An entry that is already gone counts as removed.
  if (lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  // What is there must match the walked kind. A folder is removed only by rmdir, which fails
  // unless it is empty. Anything else is removed only if it is a symbolic link.
  if (kind == ArchiveEntry::Kind::Folder) return S_ISDIR(st.st_mode) && rmdir(path.c_str()) == 0;
  return S_ISLNK(st.st_mode) && unlink(path.c_str()) == 0;
}

}  // namespace

std::string ListedNames(const char* text, const std::string& folder,
                        const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) {
    // Each name gets a leading newline, so the list starts on its own line after the text's %2.
    list += '\n';
    list += VisibleName(name);
  }
  return FillText(text, {VisibleName(folder), list});
}

bool WipeAndDeleteFolder(const std::string& folder, const std::vector<WalkedEntry>& entries,
                         bool cryptGivesBack, const std::string& cryptName, Desktop& desktop) {
  const auto keep = [&](const char* text, const std::vector<std::string>& names) {
    desktop.Message(ListedNames(text, folder, names), MessageIcon::Exclamation);
    return false;
  };
  std::vector<std::string> changed;
  std::vector<std::string> linked;
  std::vector<std::string> fixed;
  // The folder itself must be removable, as well as every entry under it.
  if (!NameCanBeRemoved(folder)) fixed.push_back(folder);
  for (const WalkedEntry& entry : entries) {
    const std::string path = PathOnDisk(folder, entry.path);
    if (path != folder && !NameCanBeRemoved(path)) fixed.push_back(path);
    // Only files and hard links are checked on disk; folders and symbolic links are checked only
    // for whether they can be removed.
    if (!IsFile(entry) && entry.kind != ArchiveEntry::Kind::HardLink) continue;
    const std::optional<FileIdentity> now = RegularFileAt(path);
    // A hard-link entry must still be a regular file at its path, while a file entry must also
    // match the identity it had when walked.
    if (!now || (IsFile(entry) && !now->Unchanged(entry.identity))) {
      changed.push_back(path);
    } else if (now->links > 1) {
      linked.push_back(path);
    }
  }
  if (!changed.empty()) {
    return keep(QUORVANE_TEXT("Core",
                              "%1 was kept: these files of it changed or went after they were "
                              "encrypted. Nothing was wiped or deleted:%2"),
                changed);
  }
  if (!linked.empty()) {
    return keep(QUORVANE_TEXT("Core",
                              "%1 was kept: these files of it have other hard links, whose files "
                              "a wipe would zero too. Nothing was wiped or deleted:%2"),
                linked);
  }
  if (!fixed.empty()) {
    return keep(QUORVANE_TEXT("Core",
                              "%1 was kept: the folders that hold these entries do not allow "
                              "them to be deleted. Nothing was wiped or deleted:%2"),
                fixed);
  }
  // The crypt's read back is looked at only after every check on the disk has passed.
  if (!cryptGivesBack) {
    desktop.Message(CryptMismatchText(folder, cryptName), MessageIcon::Exclamation);
    return false;
  }
  std::vector<std::string> left;
  for (const WalkedEntry& entry : entries) {
    const std::string path = PathOnDisk(folder, entry.path);
    // A file that could not be wiped or deleted is listed, and the pass goes on to the rest.
    if (IsFile(entry) && !WipeAndDeleteFile(path, entry.identity, desktop)) left.push_back(path);
  }
  // Links, then the folders deepest first: each after what it held.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    const std::string path = PathOnDisk(folder, it->path);
    // A folder that still holds a kept file fails rmdir and is listed as well.
    if (!IsFile(*it) && !RemoveEntry(path, it->kind)) left.push_back(path);
  }
  if (left.empty()) return true;
  return keep(QUORVANE_TEXT("Core",
                            "These entries of %1 could not be wiped or removed, and were "
                            "left:%2"),
              left);
}

}  // namespace quorvane
