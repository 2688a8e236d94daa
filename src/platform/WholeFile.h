#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace quorvane {

// Small files read and replaced whole. Both return 0 or the errno of the first failure.

// Reads every byte of the file into content.
int ReadWholeFile(const std::string& fileName, std::string& content);

// Puts content under fileName through a temporary file in the same folder: every write is
// checked, the data and the rename are made durable, and on any failure the temporary file
// goes and whatever stood under fileName stays as it was. The new file gets the mode given, or
// 0666 under the umask without one. A link at fileName is replaced, not written through:
// callers resolve links first.
int ReplaceWholeFile(const std::string& fileName, const std::string& content,
                     std::optional<mode_t> mode = std::nullopt);

// One file written beside its final name first, so that several can be prepared and then put
// in place together: Stage() writes the temporary file (every write checked, the data made
// durable), Commit() renames it onto the final name. A staged file that is never committed is
// removed; whatever stood under the final name stays as it was.
class StagedFile {
 public:
  StagedFile() = default;
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  int Stage(const std::string& fileName, const std::string& content,
            std::optional<mode_t> mode = std::nullopt);
  int Commit();

 private:
  std::string m_fileName;
  std::string m_tempName;
};

}  // namespace quorvane
