/*
 * Writes an unlocked crypt's contents into a new file. The output is begun, decrypted into, then
 * revealed under its final name. A cancel, damage or a refused replace leaves no file behind.
 */
#include "ops/CommandTexts.h"
#include "ops/CryptFormat.h"
#include "ops/Desktop.h"
#include "ops/ReplaceConsent.h"
#include "platform/OutputFile.h"

namespace quorvane {

Restored RestoreIntoFile(UnlockedCrypt& unlocked, const std::string& targetName,
                         const FileNames* givenNames, Desktop& desktop) {
  OutputFile target;
  const Outcome begun = BeginOutput(
      target, targetName, givenNames,
      {kCannotCreateFileText, kCannotCreateFileInFolderText, kDecryptCancelledText}, desktop);
  // BeginOutput has already told the user why, so only its outcome is passed on.
  if (begun != Outcome::Completed) return NothingRestored(begun);

  const BodyEnd end = unlocked.DecryptInto(target.File(), desktop);
  // Damage and cancellation both discard the partly written temporary. Damage counts as Failed,
  // and cancellation as Cancelled.
  if (end == BodyEnd::Cancelled || end == BodyEnd::Damaged) {
    target.Discard();
    return NothingRestored(end == BodyEnd::Damaged ? Outcome::Failed : Outcome::Cancelled);
  }
  // False here means the user refused to replace a file that took the name meanwhile, so the run
  // is reported as cancelled.
  if (!RevealOutput(target, unlocked.RestoredPermissions(), desktop)) {
    desktop.Message(kDecryptCancelledText, MessageIcon::Information);
    return NothingRestored(Outcome::Cancelled);
  }
  // A crypt cut short (or grown) gave back only part of the file: the part is kept.
  return {Outcome::Completed, target.FinalName(), end != BodyEnd::LengthDiffers,
          RestoredKind::File};
}

Restored UnlockedCrypt::Restore(const std::string& targetName, const FileNames* givenNames,
                                Desktop& desktop) {
  return RestoreIntoFile(*this, targetName, givenNames, desktop);
}

}  // namespace quorvane
