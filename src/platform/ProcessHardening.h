#pragma once

namespace quorvane {

// What both programs do first thing at start: no core dumps (RLIMIT_CORE 0, and not dumpable,
// which also keeps other processes of the user from attaching to read memory), since memory
// holds passwords and file contents; and SIGXFSZ ignored, so that a write past the file-size
// limit fails as a file error and is cleaned up like one instead of killing the program.
void HardenProcess() noexcept;

}  // namespace quorvane
