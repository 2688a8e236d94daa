#pragma once

#include <optional>
#include <string>

#include "ops/CryptFormat.h"
#include "platform/Secret.h"

namespace quorvane {

class CFile;
class CryptHeader;
class Desktop;
struct PasswordPrompt;

// Opens the crypt for reading into crypt (locked until the caller closes it), asks the
// decryption password for the method its header names (a cancelled prompt shows cancelledText
// and ends Cancelled), then unlocks it through its format, with the decryption's checks and
// messages in their order: "Unable to open file for decryption." when it did not open, then the
// format's own. After a wrong password the dialog comes back, up to the desktop's tries. The
// password is dropped once checked.
Made<UnlockedCrypt> AskPasswordAndUnlock(const std::string& cryptName, const char* cancelledText,
                                         Desktop& desktop, CFile& crypt);

// Asks the password of the crypt, open with its header read, and unlocks it through its format;
// after a wrong password (told by the format) the prompt comes back with the next attempt, up to
// the desktop's tries. A cancelled prompt shows cancelledText and ends Cancelled. The password
// that unlocked the crypt goes into accepted when it is given.
Made<UnlockedCrypt> UnlockWithTries(CFile& crypt, const CryptHeader& header, PasswordPrompt prompt,
                                    const char* cancelledText, Desktop& desktop,
                                    std::optional<SecretBuffer>* accepted = nullptr);

}  // namespace quorvane
