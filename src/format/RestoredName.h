#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvane {

// Where a crypt may restore its file when the user gives no name, from the name in its header.
struct RestoredNames {
  // The crypt's own folder under the last component of the recorded name.
  std::string inCryptFolder;
  // The absolute path recorded (crypts made here), as it stands; nullopt for any other name.
  std::optional<std::string> recorded;
};

// An absolute POSIX path (crypts made here) gives both places; its last component is the part
// after the last "/". Any other name -- a drive-letter path "C:\DATA\REPORT.DOC", a UNC path
// "\\server\share\x", a relative name -- gives only the crypt's folder, under the part after
// the last "\" or "/", converted from Windows-1252 when it is not valid UTF-8. nullopt when that
// component is empty, "." or "..", which names no file, and when the name holds a 0 byte.
std::optional<RestoredNames> RestoredTargetNames(std::string_view headerName,
                                                 std::string_view cryptPath);

// The folder part of a path, without its last "/": "." for a bare name, "/" for the root.
std::string FolderOf(std::string_view path);

// A name as one unambiguous line for a person to read: control characters (C0, DEL and the C1
// controls written in UTF-8) and backslashes appear as "\xNN" and "\\", so a crafted name can
// neither break the line nor pose as another path.
std::string VisibleName(std::string_view name);

}  // namespace quorvane
