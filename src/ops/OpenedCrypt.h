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

}  // namespace quorvane
