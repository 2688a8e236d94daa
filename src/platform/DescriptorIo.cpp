/*
 * Wraps read and write in loops that retry calls interrupted by a signal and continue after short
 * counts.
 */
#include "platform/DescriptorIo.h"

#include <unistd.h>

#include <cerrno>

namespace quorvane {

ssize_t ReadFully(int fd, void* buffer, std::size_t count) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = read(fd, bytes + got, count - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    // End of file: returns the bytes gathered so far, fewer than count.
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

int WriteFully(int fd, const void* buffer, std::size_t count) {
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t put = write(fd, bytes + done, count - done);
    if (put < 0 && errno == EINTR) continue;
    // The errno is returned itself, so callers need not read errno afterwards.
    if (put < 0) return errno;
    // A write that puts nothing is taken as a file that takes no more.
    if (put == 0) return ENOSPC;
    done += static_cast<std::size_t>(put);
  }
  return 0;
}

}  // namespace quorvane
