#include "ops/WipeRefusals.h"

namespace quorvane {

std::string OriginalChangedText(const std::string& originalName) {
  return originalName +
         " is no longer the file that was encrypted: it was changed or replaced meanwhile. It "
         "was neither wiped nor deleted, and the encrypted file was kept.";
}

std::string OriginalHasLinksText(const std::string& originalName) {
  return originalName +
         " has other hard links, and wiping it would also zero the files they name. It was "
         "neither wiped nor deleted, and the encrypted file was kept.";
}

std::string ReplacedAfterWipeText(const std::string& originalName) {
  return originalName +
         " was wiped, but another file was put under its name meanwhile; that file was not "
         "deleted.";
}

std::string CryptMismatchText(const std::string& originalName, const std::string& cryptName) {
  return "Reading back " + cryptName + " did not give back " + originalName +
         " byte for byte, so " + originalName + " was neither wiped nor deleted.";
}

}  // namespace quorvane
