#pragma once

#include <string>

namespace quorvane {

// What the user is told when the original is kept after its crypt was made, instead of being
// wiped and deleted. Each is shown with the warning (Exclamation) icon and names the file.

// The name no longer leads to the file that was encrypted, or that file changed meanwhile.
std::string OriginalChangedText(const std::string& originalName);
// The original has other hard links: a wipe would zero the files they name too.
std::string OriginalHasLinksText(const std::string& originalName);
// The original's folder does not let it be deleted: a wipe would leave zeros under its name.
std::string OriginalNotRemovableText(const std::string& originalName);
// After the wipe, the name leads to another file, which is left alone.
std::string ReplacedAfterWipeText(const std::string& originalName);
// Reading the crypt back did not give the original back byte for byte.
std::string CryptMismatchText(const std::string& originalName, const std::string& cryptName);

}  // namespace quorvane
