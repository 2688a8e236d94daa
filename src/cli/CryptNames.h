#pragma once

#include <string>

namespace quorvane {

// A relative name made absolute against the current folder, so that a crypt header records a
// full path as the window's dialogs give one. "." segments and doubled slashes of the relative
// part are dropped; ".." is kept (a symbolic link makes it more than text). An absolute or
// empty name is returned unchanged.
std::string AbsoluteName(const std::string& name);

}  // namespace quorvane
