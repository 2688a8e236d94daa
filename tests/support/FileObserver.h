#pragma once

#include <string>

namespace quorvane::test {

// A read-only descriptor on a file, taken without a lock, that outlives the file's name: what
// a wipe left in the file can be read through it after the file was deleted, without a second
// hard link (which the wipe refuses).
class FileObserver {
 public:
  explicit FileObserver(const std::string& fileName);
  ~FileObserver();
  FileObserver(const FileObserver&) = delete;
  FileObserver& operator=(const FileObserver&) = delete;

  // The file's bytes now; fails the test when the file could not be opened.
  std::string Bytes() const;

 private:
  int m_fd;
};

}  // namespace quorvane::test
