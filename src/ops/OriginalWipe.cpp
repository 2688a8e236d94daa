#include "ops/OriginalWipe.h"

#include <optional>

#include "ops/Desktop.h"
#include "ops/LinkedName.h"
#include "ops/WipeRefusals.h"
#include "platform/CFile.h"
#include "platform/FileIdentity.h"
#include "platform/NameCheck.h"
#include "services/WipeFile.h"

namespace quorvane {

namespace {

bool NameLeadsTo(const std::string& name, const FileIdentity& file) {
  const std::optional<FileIdentity> found = IdentityOfName(name);
  return found && found->SameFile(file);
}

}  // namespace

bool WipeAndDeleteOriginal(CFile& original, const FileIdentity& encrypted, bool cryptGivesBack,
                           const std::string& cryptName, Desktop& desktop) {
  const std::string originalName = original.GetFilePath();
  const auto refuse = [&desktop](const std::string& text) {
    desktop.Message(text, MessageIcon::Exclamation);
    return false;
  };

  // Changed through the open file (written to, appended to) or replaced under its name.
  const FileIdentity now = IdentityOf(original);
  if (!now.Unchanged(encrypted) || !NameLeadsTo(originalName, now)) {
    return refuse(OriginalChangedText(originalName));
  }
  if (now.links > 1) return refuse(OriginalHasLinksText(originalName));
  if (!NameCanBeRemoved(FileBehindName(originalName))) {
    return refuse(OriginalNotRemovableText(originalName));
  }
  if (!cryptGivesBack) {
    return refuse(CryptMismatchText(originalName, cryptName));
  }
  original.Close();

  // The wipe opens the file anew and checks again what it opened.
  switch (WipeFile(originalName, encrypted, desktop, desktop)) {
    case WipeResult::Wiped:
      break;
    case WipeResult::NotOpened:
      return false;
    case WipeResult::NotTheFile:
      return refuse(OriginalChangedText(originalName));
    case WipeResult::OtherLinks:
      return refuse(OriginalHasLinksText(originalName));
  }
  // Only the wiped file is deleted, never one put under its name since.
  if (!NameLeadsTo(originalName, encrypted)) return refuse(ReplacedAfterWipeText(originalName));
  CFile::Remove(FileBehindName(originalName));
  return true;
}

}  // namespace quorvane
