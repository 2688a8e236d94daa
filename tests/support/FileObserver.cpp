/*
 * Keeps a read-only descriptor open on a file and reads its whole content back on demand.
 */
#include "support/FileObserver.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace quorvane::test {

FileObserver::FileObserver(const std::string& fileName)
    : m_fd(open(fileName.c_str(), O_RDONLY | O_CLOEXEC)) {
  if (m_fd < 0) ADD_FAILURE() << "cannot open " << fileName;
}

FileObserver::~FileObserver() {
  if (m_fd >= 0) close(m_fd);
}

std::string FileObserver::Bytes() const {
  std::string bytes;
  char buffer[65536];
  for (off_t at = 0;;) {
    // Reads from an explicit offset, 64 KiB at a time, until end of file; a failed open shows up
    // here as an error and empty bytes.
    const ssize_t n = pread(m_fd, buffer, sizeof buffer, at);
    if (n < 0) ADD_FAILURE() << "cannot read the observed file";
    if (n <= 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
}

}  // namespace quorvane::test
