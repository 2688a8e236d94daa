#pragma once

#include <string>
#include <vector>

// What the folder archive's walks and extraction share: descriptors of folders reached one
// component at a time, never through a link.
namespace quorvane::tree {

// A descriptor that is closed when it goes.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) noexcept : m_fd(fd) {}
  ~Descriptor();
  Descriptor(Descriptor&& other) noexcept : m_fd(other.Release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int Get() const noexcept { return m_fd; }
  bool Valid() const noexcept { return m_fd >= 0; }
  int Release() noexcept;

 private:
  int m_fd = -1;
};

// Throws the CFileException of the system error for path.
[[noreturn]] void ThrowFileError(int error, const std::string& path);

// The folder name in the open folder, opened without following a link; invalid (errno set)
// when it is not a folder or cannot be opened.
Descriptor OpenFolderAt(int folderFd, const std::string& name);

// The names in the open folder, without "." and "..", sorted by their bytes. File errors throw,
// naming shownPath.
std::vector<std::string> ListFolder(int folderFd, const std::string& shownPath);

// path + "/" + name.
std::string JoinPath(const std::string& path, const std::string& name);

}  // namespace quorvane::tree
