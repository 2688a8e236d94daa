#pragma once

#include <string>

#include "ops/CryptFormat.h"

namespace quorvane {

class CFile;
class Desktop;

// Opens the crypt for reading into crypt (locked until the caller closes it), asks the
// decryption password for the method its header names (a cancelled prompt shows cancelledText
// and ends Cancelled), then unlocks it through its format, with the decryption's checks and
// messages in their order: "Unable to open file for decryption." when it did not open, then the
// format's own. The password is dropped once checked.
Made<UnlockedCrypt> AskPasswordAndUnlock(const std::string& cryptName, const char* cancelledText,
                                         Desktop& desktop, CFile& crypt);

}  // namespace quorvane
