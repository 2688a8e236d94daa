#pragma once

#include <string>
#include <vector>

#include "services/FolderArchive.h"

namespace quorvane {

class Desktop;

// text with %1 the folder and %2 the names, one per line.
std::string ListedNames(const char* text, const std::string& folder,
                        const std::vector<std::string>& names);

// Wipes and deletes a folder once its crypt was made, only when the crypt, read back, gave every
// file back (cryptGivesBack) and every file the walk read is still there, unchanged, with no
// other hard links: each file is wiped as a single original is and deleted, each link removed,
// then the emptied folders, deepest first. Otherwise nothing is wiped. True when the whole
// folder is gone; false when something was kept, the user told what.
bool WipeAndDeleteFolder(const std::string& folder, const std::vector<WalkedEntry>& entries,
                         bool cryptGivesBack, const std::string& cryptName, Desktop& desktop);

}  // namespace quorvane
