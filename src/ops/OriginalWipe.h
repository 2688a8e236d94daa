#pragma once

#include <string>

namespace quorvane {

class CFile;
class Desktop;
struct FileIdentity;

// Wipes and deletes the original after its crypt was made, but only the file that was
// encrypted: the name must still lead to it, unchanged since it was read (encrypted is its
// identity then), with no other hard links, and the crypt, read back, must have given it back
// byte for byte (cryptGivesBack, from CryptGivesBackOriginal). original is the original still
// open from the encryption; it is closed before the wipe. True when the original was wiped and
// deleted; false when it was kept, the user having been told why. File errors propagate (the
// original is then never deleted).
bool WipeAndDeleteOriginal(CFile& original, const FileIdentity& encrypted, bool cryptGivesBack,
                           const std::string& cryptName, Desktop& desktop);

}  // namespace quorvane
