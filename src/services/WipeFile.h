#pragma once

#include <string>

namespace quorvane {

class Meters;
class Notices;
struct FileIdentity;

enum class WipeResult {
  Wiped,       // every byte is zero, three times over and flushed
  NotOpened,   // the file could not be opened for writing; "Unable to open ..." was shown
  NotTheFile,  // the name leads to another file than expected, or its contents changed
  OtherLinks,  // the file has other hard links, whose files a wipe would zero too
};

// Overwrites the named file with zero bytes in three flushed passes under the wipe meter,
// keeping its length, once the file it opened is found to be the expected one, unchanged, with
// no other hard links; otherwise nothing is written and no meter shown. Shows "Unable to open
// original file to wipe." when the file cannot be opened. Does not delete the file. Write and
// flush failures propagate as CFileException.
WipeResult WipeFile(std::string fileName, const FileIdentity& expected, Notices& notices,
                    Meters& meters);

}  // namespace quorvane
