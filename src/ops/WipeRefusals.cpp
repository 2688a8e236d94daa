/*
 * Builds the texts shown when an original is kept after encryption instead of being wiped and
 * deleted. Each is a "Core" text whose placeholders FillText fills from the names passed in the
 * list, so the list order decides which name each placeholder gets.
 */
#include "ops/WipeRefusals.h"
#include "platform/CoreTexts.h"

namespace quorvane {

std::string OriginalChangedText(const std::string& originalName) {
  return FillText(QUORVANE_TEXT("Core",
                                "%1 is no longer the file that was encrypted: it was changed or "
                                "replaced meanwhile. It was neither wiped nor deleted, and the "
                                "encrypted file was kept."),
                  {originalName});
}

std::string OriginalHasLinksText(const std::string& originalName) {
  return FillText(QUORVANE_TEXT("Core",
                                "%1 has other hard links, and wiping it would also zero the files "
                                "they name. It was neither wiped nor deleted, and the encrypted "
                                "file was kept."),
                  {originalName});
}

std::string OriginalNotRemovableText(const std::string& originalName) {
  return FillText(QUORVANE_TEXT("Core",
                                "%1 cannot be deleted: its folder does not allow it. It was "
                                "neither wiped nor deleted, and the encrypted file was kept."),
                  {originalName});
}

// Unlike the texts above, this one reports a wipe that did happen; only the other file now under
// the name was left alone.
std::string ReplacedAfterWipeText(const std::string& originalName) {
  return FillText(QUORVANE_TEXT("Core",
                                "%1 was wiped, but another file was put under its name "
                                "meanwhile; that file was not deleted."),
                  {originalName});
}

// The list is passed as {cryptName, originalName}, the reverse of the parameters: %1 names the
// crypt that was read back, and %2 names the original that was kept.
std::string CryptMismatchText(const std::string& originalName, const std::string& cryptName) {
  return FillText(QUORVANE_TEXT("Core",
                                "Reading back %1 did not give back %2 byte for byte, so %2 was "
                                "neither wiped nor deleted."),
                  {cryptName, originalName});
}

}  // namespace quorvane
