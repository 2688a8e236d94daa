#pragma once

#include <string>
#include <vector>

namespace quorvane::test {

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it at destruction.
class TempDir {
 public:
  TempDir();
  // A fresh folder under base instead (for instance /dev/shm, for tests that move gigabytes).
  explicit TempDir(const std::string& base);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return m_path; }
  // path() + "/" + name
  std::string operator/(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

// Whole-file helpers for tests; they fail the test on an I/O error.
void WriteFileBytes(const std::string& fileName, const std::string& bytes);
std::string ReadFileBytes(const std::string& fileName);
bool FileExists(const std::string& fileName);
// The names in a folder (not below it), sorted.
std::vector<std::string> FolderEntries(const std::string& folder);
// The names in a folder (not below it) of the temporaries outputs are written to before they
// are revealed; empty when none was left.
std::vector<std::string> TemporariesIn(const std::string& folder);

}  // namespace quorvane::test
