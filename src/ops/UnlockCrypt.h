#pragma once

#include <string>

#include "ops/CryptFormat.h"

namespace quorvane {

class CFile;
class Desktop;
class SecretBuffer;

// Opens the crypt for reading into crypt (locked until the caller closes it) and unlocks it
// with the password through its format, with the decryption's checks and messages in their
// order: "Unable to open file for decryption." when it does not open, then the format's own.
Made<UnlockedCrypt> OpenAndUnlock(const std::string& cryptName, const SecretBuffer& password,
                                  Desktop& desktop, CFile& crypt);

// Asks the decryption password first; a cancelled prompt shows cancelledText and ends
// Cancelled. The password is dropped once checked.
Made<UnlockedCrypt> AskPasswordAndUnlock(const std::string& cryptName, const char* cancelledText,
                                         Desktop& desktop, CFile& crypt);

}  // namespace quorvane
