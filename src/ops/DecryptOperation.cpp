#include <optional>
#include <string>
#include <vector>

#include "format/CryptHeader.h"
#include "format/CryptMethod.h"
#include "methods/MethodRoutines.h"
#include "ops/Commands.h"
#include "ops/DecryptTarget.h"
#include "ops/HeaderSoundness.h"
#include "ops/LinkedName.h"
#include "ops/PartialOutput.h"
#include "ops/PasswordCheck.h"
#include "ops/PendingNameGuard.h"
#include "ops/StrongCrypt.h"
#include "platform/CFile.h"
#include "platform/Desktop.h"

namespace quorvane {

Outcome OnFileDecrypt(AppState& app, Desktop& desktop) {
  PendingNameGuard clearPending(app);
  // Taken now: a run nested in this one (a drop while the meter runs) may change it.
  const std::string pendingName = clearPending.Take();

  if (app.options.AlwaysAskOptions) OnFileOptions(app, desktop);

  std::string cryptName = pendingName;
  std::string targetName;  // empty: the name recorded in the header
  const bool allowNewName = app.options.AllowNewDecryptionName != 0;
  if (pendingName.empty() || allowNewName) {
    const std::optional<FileNames> names = desktop.AskDecryptNames(pendingName, allowNewName);
    if (!names) return Outcome::Cancelled;
    if (pendingName.empty()) cryptName = names->source;
    if (allowNewName) targetName = names->target;
  }

  std::optional<SecretBuffer> password = desktop.AskDecryptPassword();
  if (!password) {
    desktop.Message("Decryption Operation Cancelled.", MessageIcon::Information);
    return Outcome::Cancelled;
  }
  const std::vector<std::string> signatures = SignaturesForTypedPassword(password->view());

  CFile crypt;
  if (!crypt.Open(cryptName, CFile::modeRead | CFile::shareExclusive)) {
    desktop.Message("Unable to open file for decryption.", MessageIcon::Stop);
    return Outcome::Failed;
  }
  const CryptHeader header = ReadCryptHeader(crypt);
  // A Strong crypt is checked with the password itself, before any output exists.
  std::optional<strong::OpenedCrypt> strongCrypt;
  if (header.Method() == MethodStrong) {
    strongCrypt = OpenStrongCrypt(crypt, password->view(), desktop);
    password.reset();
    if (!strongCrypt) return Outcome::Refused;
  }
  password.reset();  // only the signatures are needed from here on
  if (strongCrypt) {
    // Checked and authentic; the classic checks below do not apply.
  } else if (header.Method() == MethodTrashed) {
    desktop.Message("This file was encrypted using the 'Trashed' method and cannot be decrypted.",
                    MessageIcon::Exclamation);
    return Outcome::Refused;
  }
  if (!strongCrypt && !HeaderIsDecryptable(header, crypt.GetLength())) {
    desktop.Message("The file you selected is not a Quorvane encrypted file.",
                    MessageIcon::Exclamation);
    return Outcome::Refused;
  }
  if (!strongCrypt && !AnySignatureMatches(header, signatures)) {
    desktop.Message("The password you gave for this file is incorrect.", MessageIcon::Exclamation);
    return Outcome::Refused;
  }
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

  // A target that is the crypt itself, by any name, fails here: the crypt is locked.
  CFile target;
  if (targetName.empty() ||
      !target.Open(targetName, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) {
    desktop.Message("Unable to create unencrypted file.", MessageIcon::Stop);
    return Outcome::Failed;
  }

  int result = 0;
  bool damaged = false;  // a Strong crypt whose body failed its check
  {
    PartialOutput partialTarget(target, targetName);
    if (strongCrypt) {
      const StrongDecryptEnd end = DecryptStrongCrypt(*strongCrypt, crypt, target, desktop);
      result = end == StrongDecryptEnd::Done ? 1 : 0;
      damaged = end == StrongDecryptEnd::Damaged;
    } else {
      // The header check admits only methods 0 to 3, and each of them has a routine.
      const MethodRoutine routine = DecryptRoutineFor(header.Method());
      result = routine(crypt, target, desktop);
    }
    target.Flush();
    if (!strongCrypt && target.GetLength() != header.OriginalSize()) {
      desktop.Message(
          "WARNING: Decrypted file length does not match the length of the original file"
          " stored in the encrypted header. The decrypted file may have errors.",
          MessageIcon::Exclamation);
    }
    target.Close();
    crypt.Close();
    partialTarget.Keep();
  }

  if (result == 0) {
    CFile::Remove(FileBehindName(targetName));
    return damaged ? Outcome::Failed : Outcome::Cancelled;
  }
  desktop.FileRestored(targetName);
  if (app.options.DeleteCryptAfterDecryption) {
    // The decrypted file and its name are on the disk before the crypt goes.
    CFile::SyncDirectoryOf(targetName);
    CFile::Remove(cryptName);
  }
  desktop.Message("Decryption Process Completed.", MessageIcon::Information);
  return Outcome::Completed;
}

}  // namespace quorvane
