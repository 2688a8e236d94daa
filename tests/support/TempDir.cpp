/*
 * Gives tests a private scratch folder and whole-file helpers. TempDir makes a unique folder with
 * mkdtemp and deletes it recursively when destroyed. The free functions read, write, test and list
 * files, and report trouble as non-fatal gtest failures so the test keeps running.
 */
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace quorvane::test {

TempDir::TempDir()
    : TempDir([] {
        // An exported but empty TMPDIR falls back to /tmp too, which keeps the pattern from
        // starting at the filesystem root.
        const char* base = std::getenv("TMPDIR");
        return std::string(base && *base ? base : "/tmp");
      }()) {}

TempDir::TempDir(const std::string& base) {
  std::string pattern = base + "/quorvane-test-XXXXXX";
  // mkdtemp rewrites the six X's in place inside the string's buffer, so on success pattern holds
  // the created path. On failure the test is marked failed but construction still completes.
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a temporary folder from " << pattern;
  }
  m_path = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Restore write permission first so read-only test files can be removed.
  for (auto it = std::filesystem::recursive_directory_iterator(m_path, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    chmod(it->path().c_str(), 0700);
  }
  // The error_code overloads never throw, so a destructor run during stack unwinding cannot
  // terminate the program.
  std::filesystem::remove_all(m_path, ignored);
}

void WriteFileBytes(const std::string& fileName, const std::string& bytes) {
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) ADD_FAILURE() << "cannot write " << fileName;
}

std::string ReadFileBytes(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot read " << fileName;
    return {};
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& fileName) {
  struct stat st;
  // lstat does not follow links, so a dangling symbolic link still counts as existing.
  return lstat(fileName.c_str(), &st) == 0;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  // This overload throws filesystem_error for a missing folder, unlike the error_code form used in
  // TemporariesIn.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace quorvane::test

namespace quorvane::test {

std::vector<std::string> TemporariesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // With the error_code overload a missing or unreadable folder yields an empty list rather than
  // an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    // The marker may appear anywhere in the name. The result stays in directory order and is not
    // sorted, unlike FolderEntries.
    if (name.find(".quorvane-partial-") != std::string::npos) names.push_back(name);
  }
  return names;
}

}  // namespace quorvane::test
