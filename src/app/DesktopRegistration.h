#pragma once

#include <string>
#include <vector>

namespace quorvane {

// The freedesktop folders that the desktop's file type lives in.
struct DesktopPaths {
  std::string dataHome;               // $XDG_DATA_HOME, or ~/.local/share
  std::vector<std::string> dataDirs;  // $XDG_DATA_DIRS, or /usr/local/share:/usr/share
};

// The folders from the environment, with the freedesktop defaults for unset or empty values.
DesktopPaths DesktopPathsFromEnvironment();

// The crypt type as the desktop knows it.
inline constexpr char kCryptMimeType[] = "application/x-quorvane-crypt";

// The files of the registration, relative to a data folder.
inline constexpr char kDesktopEntryFile[] = "applications/quorvane.desktop";
inline constexpr char kMimePackageFile[] = "mime/packages/quorvane.xml";
// What update-mime-database writes for the crypt type from the MIME package: a folder's MIME
// database knows the type once this is there.
inline constexpr char kMimeDatabaseTypeFile[] = "mime/application/x-quorvane-crypt.xml";
inline constexpr char kProgramIconFile[] = "icons/hicolor/scalable/apps/quorvane.svg";
inline constexpr char kDocumentIconFile[] =
    "icons/hicolor/scalable/mimetypes/application-x-quorvane-crypt.svg";

// True when a data folder of the system holds the desktop entry and the MIME package, and its
// MIME database knows the crypt type. Files installed without the database being rebuilt do
// not type a crypt, so they do not count.
bool IsInstalledSystemWide(const DesktopPaths& paths);

// Where the program records, under the user's data folder, what it wrote there: one line per
// file, the SHA-256 of the bytes written and the file's path relative to the folder.
inline constexpr char kRegistrationRecordFile[] = "quorvane/registration.sha256";

// The user's desktop entry: Exec and TryExec name the program at programPath, quoted by the
// desktop entry rules where needed, and a marker line tells it from an entry the user wrote.
std::string DesktopEntryFor(const std::string& programPath);

// What a change of the user's registration did.
struct RegistrationResult {
  bool ok = true;  // everything the program meant to do is done; on false nothing was changed
  // The data folders whose files changed (".../applications", ".../mime"): the desktop's
  // databases of these, and only these, need an update.
  std::vector<std::string> changedFolders;
  // Files at the program's names that are not the program's own, unchanged since it wrote them
  // (the user's, edited, read-only, links, not regular files): left exactly as they are.
  std::vector<std::string> keptFiles;
};

// Writes the desktop entry (naming programPath), the MIME package and the two icons under
// paths.dataHome, where no file of the user's stands. A file is the program's own when it
// holds what the program wrote (as the record says, or the very bytes it would write now), is
// a regular file and is writable; only those are rewritten, and only when their bytes change.
// Every file is written beside its name first and all are put in place together, so a failure
// (a full disk) changes nothing.
RegistrationResult RegisterForCurrentUser(const DesktopPaths& paths,
                                          const std::string& programPath);

// Removes the program's own files of the registration and the record; the user's files stay
// and are listed. Used by -Unregister, and once the system has the type, since a registration
// of the user's would shadow it (and might name a program that is gone).
RegistrationResult RemoveUserRegistration(const DesktopPaths& paths,
                                          const std::string& programPath);

// Rebuilds the MIME or desktop-entry cache of each folder RegistrationResult::changedFolders
// names, with the desktop's tools when they are installed. wait = false starts them and
// returns at once; wait = true returns whether every tool that was started ended well.
bool UpdateDesktopDatabases(const std::vector<std::string>& folders, bool wait);

}  // namespace quorvane
