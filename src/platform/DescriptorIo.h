#pragma once

#include <sys/types.h>

#include <cstddef>

namespace quorvane {

// Reads and writes on a raw descriptor that go on through short counts and interrupted calls.

// Reads until count bytes are in or the file ends: the bytes read, or -1 with errno set.
ssize_t ReadFully(int fd, void* buffer, std::size_t count);

// Writes all count bytes: 0, or the errno of the failure (ENOSPC when the file takes no more).
int WriteFully(int fd, const void* buffer, std::size_t count);

}  // namespace quorvane
