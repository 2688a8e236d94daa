#pragma once

#include <string>

namespace quorvane {

class CFile;

// True when the finished crypt, read back from the file, gives back the original byte for
// byte: it begins with the header that was written, its body decrypts to the original's bytes
// as the open original now holds them, and nothing follows. A Trashed crypt gives nothing back
// and is taken as written; a header whose method this cannot decrypt never gives back, so its
// original is never wiped unchecked. Both files are read from their first byte to their end. Read
// failures propagate as CFileException.
bool CryptGivesBackOriginal(CFile& crypt, const std::string& header, CFile& original);

}  // namespace quorvane
