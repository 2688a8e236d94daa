#pragma once

#include <optional>
#include <string>

#include "platform/FileIdentity.h"

namespace quorvane {

// Moves the file under name aside, in one step, to a free name beside it, and keeps it there
// only when it is the file expected (the same file, unchanged since expected was taken; a link
// that leads to it counts as it): the aside name comes back, for the caller to remove or replace
// it. When the name leads to another file, or to nothing, that file is put back and nullopt
// comes back, so a file put under the name by someone else is never touched. File errors throw
// CFileException naming the file.
std::optional<std::string> MoveAsideIfStill(const std::string& name, const FileIdentity& expected);

// Removes the name only while it leads to the file expected, as above; false when it leads
// elsewhere, with nothing removed.
bool RemoveIfStill(const std::string& name, const FileIdentity& expected);

// True when the folder holding name lets this process delete it: the folder can be written and
// searched (not read-only, nor on a read-only file system), and in a sticky folder the entry or
// the folder is this user's. Asked before a wipe, which would otherwise leave zeros under a name
// that cannot be deleted.
bool NameCanBeRemoved(const std::string& name);

}  // namespace quorvane
