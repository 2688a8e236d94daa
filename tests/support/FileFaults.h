#pragma once

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>

namespace quorvane::test {

// File faults for tests, through the file layer's hook (shared by every CFile in the process).
//
// After this many more bytes have been written, every write fails with the given errno.
// std::nullopt switches the fault off.
void SetWriteFault(std::optional<std::uint64_t> bytesBeforeFault, int error = ENOSPC);
// The operation after this many more writes, flushes (folders included), renames and removes
// fails once with the given errno. std::nullopt switches it off. FileOperations() counts those
// operations since this was last called.
void SetOperationFault(std::optional<std::uint64_t> operationsBeforeFault, int error = EIO);
std::uint64_t FileOperations();
// The next read of a file whose name ends with nameEnd fails with the given errno (once);
// std::nullopt switches it off.
void SetReadFault(std::optional<std::string> nameEnd, int error = EIO);

}  // namespace quorvane::test
