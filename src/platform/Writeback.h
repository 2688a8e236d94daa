#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvane {

class CFile;

// Starts writing the bytes of an open file in [offset, offset + length) to the disk without
// waiting for them, so that the disk works while more is written. It promises nothing: only
// Flush makes the bytes durable, and reports what went wrong. Does nothing where the system
// offers no such call.
void StartWriteback(const CFile& file, std::uint64_t offset, std::uint64_t length) noexcept;

// The alignment writes around the page cache need: of the buffer, the file position and the
// count.
inline constexpr std::size_t kUncachedAlignment = 4096;

// Lets the writes of an open file go straight to the disk, around the page cache, or back
// through it. While on, every write must start at a position and from a buffer aligned to
// kUncachedAlignment and count a multiple of it. False when the file system does not allow it
// (the writes then stay cached, which only costs time).
bool WriteAroundCache(const CFile& file, bool on) noexcept;

}  // namespace quorvane
