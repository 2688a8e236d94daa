#pragma once

#include <string>
#include <vector>

#include "ops/Commands.h"

namespace quorvane {

class CFile;
class CryptHeader;
class Desktop;

// Opens a crypt for reading and runs the decryption's checks on it in their order, each with
// the decryption's own message: it opens, it is not Trashed, its header can be decrypted, and
// one of the signatures matches. Completed leaves the crypt open at its body with its header
// read; any other outcome has been reported.
Outcome OpenCryptForPassword(const std::string& cryptName,
                             const std::vector<std::string>& signatures, Desktop& desktop,
                             CFile& crypt, CryptHeader& header);

}  // namespace quorvane
