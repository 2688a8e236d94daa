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

}  // namespace quorvane
