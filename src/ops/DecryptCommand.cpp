#include <optional>
#include <string>

#include "ops/CommandTexts.h"
#include "ops/Commands.h"
#include "ops/CryptFormat.h"
#include "ops/DecryptTarget.h"
#include "ops/Desktop.h"
#include "ops/UnlockCrypt.h"
#include "platform/CFile.h"
#include "platform/FileIdentity.h"
#include "platform/NameCheck.h"

namespace quorvane {

namespace {

// The file the crypt restores when the user named none: its recorded name, placed as the
// recorded-place rules say; nullopt when the user cancelled (and was told).
std::optional<std::string> RecordedTarget(const UnlockedCrypt& unlocked,
                                          const std::string& cryptName, Desktop& desktop) {
  const HeaderTarget recorded =
      TargetNameFromRecordedName(unlocked.RecordedName(), cryptName, desktop);
  if (!recorded.cancelled) return recorded.name;
  desktop.Message(kDecryptCancelledText, MessageIcon::Information);
  return std::nullopt;
}

// The name the crypt restores to when the user named none: the recorded one, or for contents
// that record none, one the user gives; nullopt when there is none (the user told).
std::optional<std::string> TargetOf(const UnlockedCrypt& unlocked, const std::string& cryptName,
                                    Desktop& desktop) {
  if (unlocked.NamesItsContents()) return RecordedTarget(unlocked, cryptName, desktop);
  return desktop.AskUnnamedTarget(cryptName);
}

// Removes the decrypted crypt, only while its name leads to the crypt that was read. Removing a
// file takes its folder's leave, not the file's: a read-only crypt goes too. A file put under
// the crypt's name meanwhile is not the crypt, and stays: the run then does not complete.
Outcome RemoveDecryptedCrypt(const std::string& cryptName, const FileIdentity& readCrypt,
                             Desktop& desktop) {
  if (RemoveIfStill(cryptName, readCrypt)) return Outcome::Completed;
  desktop.Message(FillText(QUORVANE_TEXT("Core",
                                         "%1 is no longer the crypt that was decrypted: it was "
                                         "changed or replaced meanwhile, so it was not deleted."),
                           {cryptName}),
                  MessageIcon::Exclamation);
  return Outcome::Failed;
}

}  // namespace

Outcome OnFileDecrypt(AppState& app, Desktop& desktop, const std::string& pendingName) {
  if (app.options.AlwaysAskOptions) OnFileOptions(app, desktop, std::string());

  std::string cryptName = pendingName;
  std::string targetName;  // empty: the name the crypt records
  const bool allowNewName = app.options.AllowNewDecryptionName != 0;
  std::optional<FileNames> givenNames;
  if (pendingName.empty() || allowNewName) {
    givenNames = desktop.AskDecryptNames(pendingName, allowNewName);
    if (!givenNames) return Outcome::Cancelled;
    if (pendingName.empty()) cryptName = givenNames->source;
    if (allowNewName) targetName = givenNames->target;
  }

  CFile crypt;
  const Made<UnlockedCrypt> unlocked =
      AskPasswordAndUnlock(cryptName, kDecryptCancelledText, desktop, crypt);
  if (!unlocked.object) return unlocked.end;
  // What the removal at the end checks against: only the crypt that was read is removed.
  const FileIdentity readCrypt = IdentityOf(crypt);
  if (targetName.empty()) {
    const std::optional<std::string> target = TargetOf(*unlocked.object, cryptName, desktop);
    if (!target) return Outcome::Cancelled;
    targetName = *target;
  }

  if (!desktop.MayRestore(targetName)) return Outcome::Refused;
  const Restored restored =
      unlocked.object->Restore(targetName, givenNames ? &*givenNames : nullptr, desktop);
  if (restored.name.empty()) return restored.end;
  crypt.Close();
  desktop.ContentsRestored(restored.name, restored.kind);
  // A crypt cut short (or grown) gave back only part of the file: the part is kept, and so is
  // the crypt, the only copy of the rest; the run did not complete.
  if (!restored.whole) return Outcome::Failed;
  if (app.options.DeleteCryptAfterDecryption &&
      RemoveDecryptedCrypt(cryptName, readCrypt, desktop) != Outcome::Completed) {
    return Outcome::Failed;
  }
  desktop.Message(kDecryptCompletedText, MessageIcon::Information);
  return Outcome::Completed;
}

}  // namespace quorvane
