#pragma once

#include <optional>
#include <string>

#include "methods/StrongRoutines.h"
#include "ops/Commands.h"

namespace quorvane {

class CFile;
class CryptHeader;
class Desktop;
class SecretBuffer;

// Opens a crypt for reading and runs the decryption's checks on it in their order, each with
// the decryption's own message: it opens; a Strong crypt is opened with the password (its key
// derived, its header and information chunk authenticated); a classic crypt is not Trashed, its
// header can be decrypted, and one of the typed password's signatures matches. Completed leaves
// the crypt open at its body with its header read, and strongCrypt set for a Strong crypt; any
// other outcome has been reported.
Outcome OpenCryptForPassword(const std::string& cryptName, const SecretBuffer& password,
                             Desktop& desktop, CFile& crypt, CryptHeader& header,
                             std::optional<strong::OpenedCrypt>& strongCrypt);

// Asks the decryption password, then opens the crypt with it as OpenCryptForPassword does; the
// password is dropped once checked (a Strong crypt's key is derived by then). A cancelled prompt
// shows cancelledText and ends Cancelled.
Outcome AskPasswordAndOpenCrypt(const std::string& cryptName, const char* cancelledText,
                                Desktop& desktop, CFile& crypt, CryptHeader& header,
                                std::optional<strong::OpenedCrypt>& strongCrypt);

}  // namespace quorvane
