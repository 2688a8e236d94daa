/*
 * Keeps, for each folder, a ".hidden" file that lists hidden names one per line. SplitPath divides
 * a path into folder and last component. IsListedHidden looks for an exact line matching the name.
 * SetListedHidden reads the list, adds or drops the name, and writes the list back whole, or
 * deletes it when no line remains.
 */
#include "platform/HiddenList.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "platform/CFileException.h"
#include "platform/WholeFile.h"

namespace quorvane {

namespace {

// A bare name has folder ".", so its list is "./.hidden".
std::string HiddenListOf(const PathParts& parts) {
  return parts.folder + "/.hidden";
}

// The lines of the list; an absent list is empty. Lines keep no '\n' (and no trailing '\r').
bool ReadLines(const std::string& listName, std::vector<std::string>& lines, int& error) {
  lines.clear();
  std::string content;
  error = ReadWholeFile(listName, content);
  // An absent list counts as success with no lines. Any other read error gives false, with error
  // holding the errno.
  if (error != 0) return error == ENOENT;
  std::size_t start = 0;
  // A final '\n' adds no empty line, since the loop stops at the end of the content. Blank lines
  // inside are kept: "a\n\nb" gives "a", "", "b".
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return true;
}

// Replaces the list whole, so a failure leaves the old list; keeps its permission bits.
int ReplaceList(const std::string& listName, const std::vector<std::string>& lines) {
  // With no lines left, the list file itself is removed; one already absent is no error.
  if (lines.empty()) {
    if (unlink(listName.c_str()) != 0 && errno != ENOENT) return errno;
    return 0;
  }
  std::string content;
  for (const auto& line : lines) content += line + '\n';
  struct stat old;
  std::optional<mode_t> mode;
  // A new list gets no mode here, leaving the choice to ReplaceWholeFile.
  if (stat(listName.c_str(), &old) == 0) mode = old.st_mode & 07777;
  return ReplaceWholeFile(listName, content, mode);
}

}  // namespace

// "dir/a.txt/" gives {"dir", "a.txt"}, "a" gives {".", "a"}, "/a" gives {"/", "a"}. Both "/" and
// "" give an empty name.
PathParts SplitPath(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  const auto slash = trimmed.rfind('/');
  if (slash == std::string::npos) return {".", trimmed};
  if (slash == 0) return {"/", trimmed.substr(1)};
  return {trimmed.substr(0, slash), trimmed.substr(slash + 1)};
}

bool IsListedHidden(const std::string& path) {
  const PathParts parts = SplitPath(path);
  std::vector<std::string> lines;
  int error = 0;
  // A path with no last component, or a list that cannot be read, counts as not hidden.
  if (parts.name.empty() || !ReadLines(HiddenListOf(parts), lines, error)) return false;
  for (const auto& line : lines) {
    if (line == parts.name) return true;
  }
  return false;
}

void SetListedHidden(const std::string& path, bool hidden) {
  const PathParts parts = SplitPath(path);
  // A name holding '\n' could not be one line of the list.
  if (parts.name.empty() || parts.name.find('\n') != std::string::npos) {
    throw CFileException(CFileException::badPath, path);
  }
  const std::string listName = HiddenListOf(parts);
  std::vector<std::string> lines;
  int error = 0;
  if (!ReadLines(listName, lines, error)) {
    throw CFileException(CFileException::CauseFromErrno(error), path, error);
  }
  std::vector<std::string> kept;
  bool listed = false;
  // When unhiding, every line equal to the name is dropped, duplicates included. When hiding,
  // existing lines stay as they are.
  for (auto& line : lines) {
    if (line == parts.name) {
      listed = true;
      if (!hidden) continue;
    }
    kept.push_back(std::move(line));
  }
  // Nothing to change (already listed when hiding, absent when unhiding), so the list is not
  // rewritten.
  if (listed == hidden) return;
  if (hidden) kept.push_back(parts.name);
  error = ReplaceList(listName, kept);
  if (error != 0) throw CFileException(CFileException::CauseFromErrno(error), path, error);
}

}  // namespace quorvane
