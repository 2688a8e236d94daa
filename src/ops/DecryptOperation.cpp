#include <optional>
#include <string>

#include "format/CryptHeader.h"
#include "format/CryptMethod.h"
#include "methods/MethodRoutines.h"
#include "ops/Commands.h"
#include "ops/DecryptTarget.h"
#include "ops/Desktop.h"
#include "ops/OpenedCrypt.h"
#include "ops/ReplaceConsent.h"
#include "ops/StrongCrypt.h"
#include "platform/CFile.h"
#include "platform/OutputFile.h"

namespace quorvane {

Outcome OnFileDecrypt(AppState& app, Desktop& desktop, const std::string& pendingName) {
  if (app.options.AlwaysAskOptions) OnFileOptions(app, desktop, std::string());

  std::string cryptName = pendingName;
  std::string targetName;  // empty: the name recorded in the header
  const bool allowNewName = app.options.AllowNewDecryptionName != 0;
  std::optional<FileNames> givenNames;
  if (pendingName.empty() || allowNewName) {
    givenNames = desktop.AskDecryptNames(pendingName, allowNewName);
    if (!givenNames) return Outcome::Cancelled;
    if (pendingName.empty()) cryptName = givenNames->source;
    if (allowNewName) targetName = givenNames->target;
  }

  CFile crypt;
  CryptHeader header;
  std::optional<strong::OpenedCrypt> strongCrypt;
  const Outcome opened = AskPasswordAndOpenCrypt(cryptName, "Decryption Operation Cancelled.",
                                                 desktop, crypt, header, strongCrypt);
  if (opened != Outcome::Completed) return opened;
  if (targetName.empty()) {
    const HeaderTarget fromHeader =
        strongCrypt ? TargetNameFromRecordedName(strongCrypt->info.name, cryptName, desktop)
                    : TargetNameFromHeader(header, cryptName, desktop);
    if (fromHeader.cancelled) {
      desktop.Message("Decryption Operation Cancelled.", MessageIcon::Information);
      return Outcome::Cancelled;
    }
    targetName = fromHeader.name;
  }

  // Checked before anything is written: the crypt itself by any name (it is locked), a
  // read-only or hidden file, a missing folder.
  OutputFile target;
  if (targetName.empty() || !target.Prepare(targetName)) {
    desktop.Message("Unable to create unencrypted file.", MessageIcon::Stop);
    return Outcome::Failed;
  }
  if (target.ReplacesExisting() && !(givenNames && ReplaceAgreed(*givenNames, targetName)) &&
      !desktop.ConfirmReplace(targetName)) {
    return Outcome::Cancelled;
  }
  if (!target.Begin()) {
    desktop.Message("Unable to create unencrypted file.", MessageIcon::Stop);
    return Outcome::Failed;
  }

  int result = 0;
  bool damaged = false;  // a Strong crypt whose body failed its check
  if (strongCrypt) {
    const StrongDecryptEnd end = DecryptStrongCrypt(*strongCrypt, crypt, target.File(), desktop);
    result = end == StrongDecryptEnd::Done ? 1 : 0;
    damaged = end == StrongDecryptEnd::Damaged;
  } else {
    // The header check admits only methods 0 to 3, and each of them has a routine.
    const MethodRoutine routine = DecryptRoutineFor(header.Method());
    result = routine(crypt, target.File(), desktop, desktop);
  }
  const bool lengthDiffers = !strongCrypt && target.File().GetLength() != header.OriginalSize();
  if (lengthDiffers) {
    desktop.Message(
        "WARNING: Decrypted file length does not match the length of the original file"
        " stored in the encrypted header. The decrypted file may have errors.",
        MessageIcon::Exclamation);
  }
  if (result == 0) {
    target.Discard();
    return damaged ? Outcome::Failed : Outcome::Cancelled;
  }
  if (!RevealOutput(target, crypt.GetPermissions(), desktop)) return Outcome::Cancelled;
  crypt.Close();
  desktop.FileRestored(targetName);
  // A crypt cut short (or grown) gave back only part of the file: the part is kept, and so is
  // the crypt, the only copy of the rest; the run did not complete.
  if (lengthDiffers) return Outcome::Failed;
  if (app.options.DeleteCryptAfterDecryption) CFile::Remove(cryptName);
  desktop.Message("Decryption Process Completed.", MessageIcon::Information);
  return Outcome::Completed;
}

}  // namespace quorvane
