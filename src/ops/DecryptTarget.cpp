/*
 * Chooses where a crypt restores its file from the name it recorded. A name with no recorded
 * absolute path, or one in the crypt's own folder, is used directly. Otherwise the user picks the
 * recorded path, the crypt's folder or Cancel.
 */
#include "ops/DecryptTarget.h"

#include "format/CryptHeader.h"
#include "format/RestoredName.h"
#include "ops/Desktop.h"
#include "platform/FileIdentity.h"

namespace quorvane {

bool RecordedInCryptFolder(const std::string& recordedPath, const std::string& cryptName) {
  const std::optional<FileIdentity> recordedFolder = IdentityOfName(FolderOf(recordedPath));
  const std::optional<FileIdentity> cryptFolder = IdentityOfName(FolderOf(cryptName));
  // Folders are compared by file identity, so two spellings of one folder match; a folder that
  // cannot be resolved counts as different, and the user is asked.
  return recordedFolder && cryptFolder && recordedFolder->SameFile(*cryptFolder);
}

HeaderTarget TargetNameFromHeader(const CryptHeader& header, const std::string& cryptName,
                                  Desktop& desktop) {
  return TargetNameFromRecordedName(header.OriginalName(), cryptName, desktop);
}

HeaderTarget TargetNameFromRecordedName(const std::string& recordedName,
                                        const std::string& cryptName, Desktop& desktop) {
  const std::optional<RestoredNames> names = RestoredTargetNames(recordedName, cryptName);
  if (!names) return {};
  if (!names->recorded || RecordedInCryptFolder(*names->recorded, cryptName)) {
    return {names->recorded.value_or(names->inCryptFolder)};
  }
  switch (desktop.AskRecordedPlace(*names->recorded)) {
    case RestorePlace::Recorded:
      return {*names->recorded};
    case RestorePlace::CryptFolder:
      return {names->inCryptFolder};
    case RestorePlace::Cancel:
      break;
  }
  return {{}, true};
}

}  // namespace quorvane
