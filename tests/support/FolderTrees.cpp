/*
 * Builds and compares folder trees for crypt tests: MakeSampleTree fills a folder with varied
 * entries and distinct times, and TreeListing renders a tree as sorted text lines so that two
 * trees compare as strings; RunShell and ShellQuoted run shell commands with quoted arguments.
 */
#include "support/FolderTrees.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/SampleBytes.h"
#include "support/TempDir.h"

namespace quorvane::test {

namespace {

namespace fs = std::filesystem;

void SetTime(const std::string& path, std::int64_t seconds, long nanoseconds) {
  // UTIME_OMIT keeps the access time; AT_SYMLINK_NOFOLLOW sets a link's own time, which also lets
  // the dangling link take one.
  const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), nanoseconds}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// 64-bit FNV-1a of the file's bytes, read a megabyte at a time.
std::uint64_t Digest(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> buffer(1 << 20);
  // FNV-1a's standard 64-bit offset basis and prime; gcount covers the last, partial read, and an
  // unreadable file yields the basis unchanged.
  std::uint64_t hash = 1469598103934665603ull;
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    for (std::streamsize i = 0; i < in.gcount(); ++i) {
      hash = (hash ^ static_cast<unsigned char>(buffer[static_cast<std::size_t>(i)])) *
             1099511628211ull;
    }
  }
  return hash;
}

std::string Line(const std::string& shown, const std::string& path) {
  struct stat st {};
  std::ostringstream line;
  line << shown;
  // lstat describes a link itself, not its target.
  if (lstat(path.c_str(), &st) != 0) {
    line << " missing\n";
    return line.str();
  }
  const auto bits = static_cast<unsigned>(st.st_mode & 07777);
  if (S_ISDIR(st.st_mode)) {
    line << " folder " << std::oct << bits << std::dec;
  } else if (S_ISLNK(st.st_mode)) {
    line << " link -> " << fs::read_symlink(path).string();
  } else {
    line << " file " << std::oct << bits << std::dec << " " << st.st_size << " bytes #"
         << Digest(path);
  }
  line << " @" << st.st_mtim.tv_sec << "." << st.st_mtim.tv_nsec << "\n";
  return line.str();
}

}  // namespace

void MakeSampleTree(const std::string& root, std::size_t bigFileBytes) {
  fs::create_directories(root + "/docs/2024 reports/Ünïcödé ✓");
  fs::create_directories(root + "/empty");
  fs::create_directories(root + "/locked");
  WriteFileBytes(root + "/docs/notes.txt", "notes\n");
  WriteFileBytes(root + "/docs/2024 reports/Ünïcödé ✓/naïve café.txt", SampleBytes(70001, 2));
  WriteFileBytes(root + "/docs/2024 reports/zero", "");
  WriteFileBytes(root + "/secret.key", SampleBytes(4096, 3));
  WriteFileBytes(root + "/big.bin", SampleBytes(bigFileBytes, 4));
  WriteFileBytes(root + "/locked/inside", "read-only folder\n");
  ASSERT_EQ(chmod((root + "/secret.key").c_str(), 0600), 0);
  ASSERT_EQ(chmod((root + "/docs/notes.txt").c_str(), 0754), 0);
  ASSERT_EQ(symlink("docs/notes.txt", (root + "/notes link").c_str()), 0);
  ASSERT_EQ(symlink("../nowhere", (root + "/docs/dangling").c_str()), 0);
  std::int64_t second = 1'600'000'000;
  long nanoseconds = 123'456'789;
  std::vector<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(root)) paths.push_back(entry.path());
  // Deepest first, so that a folder's time is set after what is made in it.
  std::sort(paths.rbegin(), paths.rend());
  paths.push_back(root);
  // Each entry gets a time of its own: the first gets second 1600000007 and nanosecond 123457900,
  // each next one 7 s and 1111 ns later, root last.
  for (const std::string& path : paths) SetTime(path, second += 7, nanoseconds += 1111);
  // Made read-only only after its file was written and every time set.
  ASSERT_EQ(chmod((root + "/locked").c_str(), 0555), 0);
}

std::string TreeListing(const std::string& root) {
  std::vector<std::string> lines;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string path = entry.path();
    // The path under root, with root and its slash cut off.
    lines.push_back(Line(path.substr(root.size() + 1), path));
  }
  std::sort(lines.begin(), lines.end());
  std::string listing = Line(".", root);
  for (const std::string& line : lines) listing += line;
  return listing;
}

int RunShell(const std::string& commandLine) {
  std::string line = "bash -c ";
  line += ShellQuoted("set -o pipefail; " + commandLine);
  const int status = std::system(line.c_str());
  // pipefail makes a pipeline fail when any stage fails; a shell ended by a signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ShellQuoted(const std::string& argument) {
  std::string quoted = "'";
  for (const char c : argument) {
    if (c == '\'') {
      // Close the quote, add an escaped quote, reopen: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace quorvane::test
