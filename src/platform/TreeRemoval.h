#pragma once

namespace quorvane {

// Removes the entry name of the folder open as folderFd, and everything under it when it is a
// folder: files, links (never followed) and folders, deepest first. Folders it removes are
// opened to their owner first, whatever their bits. Only system calls that a
// signal handler may make, and no memory but the stack (a few hundred bytes per level), so the
// signal handler of the temporaries uses it too. False when something could not be removed
// (errno tells the last failure); what could be removed is gone.
bool RemoveTreeAt(int folderFd, const char* name) noexcept;

}  // namespace quorvane
