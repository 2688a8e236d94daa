#pragma once

#include <string>

namespace quorvane {

class CFile;

// True when the crypt on the disk gives back the original byte for byte: it begins with the
// header that was written, its body decrypts to the original's bytes as the open original now
// holds them, and nothing follows. A Trashed crypt gives nothing back and is taken as written.
// The original is read from its first byte to its end. Read failures propagate as
// CFileException.
bool CryptGivesBackOriginal(const std::string& cryptName, const std::string& header,
                            CFile& original);

}  // namespace quorvane
