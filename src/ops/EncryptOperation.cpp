#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "format/CryptHeader.h"
#include "format/CryptMethod.h"
#include "format/CryptName.h"
#include "methods/MethodRoutines.h"
#include "ops/Commands.h"
#include "ops/CryptReadBack.h"
#include "ops/Desktop.h"
#include "ops/OriginalWipe.h"
#include "ops/PasswordCheck.h"
#include "ops/ReplaceConsent.h"
#include "ops/StrongCrypt.h"
#include "platform/CFile.h"
#include "platform/FileIdentity.h"
#include "platform/OutputFile.h"
#include "platform/Writeback.h"

namespace quorvane {

namespace {

// Adds the hidden attribute to those the crypt has.
void MarkHidden(const std::string& fileName) {
  CFileStatus status;
  if (!CFile::GetStatus(fileName, status)) {
    throw CFileException(CFileException::fileNotFound, fileName);
  }
  status.m_attribute |= CFileStatus::hidden;
  CFile::SetStatus(fileName, status);
}

}  // namespace

Outcome OnFileEncrypt(AppState& app, Desktop& desktop, const std::string& pendingName) {
  if (app.options.AlwaysAskOptions) OnFileOptions(app, desktop, std::string());

  const std::optional<FileNames> names = desktop.AskEncryptNames(pendingName);
  if (!names) return Outcome::Cancelled;
  const std::string originalName = pendingName.empty() ? names->source : pendingName;
  std::string cryptName = names->target;
  if (cryptName.empty()) {
    desktop.Message("Invalid Encrypted File Name", MessageIcon::Exclamation);
    return Outcome::Refused;
  }
  if (app.options.ForceCryptToHaveCRPExtention) cryptName = ForceCrpExtension(cryptName);

  std::optional<SecretBuffer> password = desktop.AskEncryptPassword();
  if (!password) {
    desktop.Message("Cancelling Encryption Operation", MessageIcon::Information);
    return Outcome::Cancelled;
  }
  // The desktops refuse such a password where it is typed; this keeps any other caller from
  // reaching the misleading "Cannot create encrypted file." for it.
  if (auto refusal = NewPasswordRefusal(password->view())) {
    desktop.Message(*refusal, MessageIcon::Exclamation);
    return Outcome::Refused;
  }
  const bool strongMethod = MethodNumberFromName(app.options.EncryptionMethod) == MethodStrong;
  const std::string signature =
      strongMethod ? std::string() : SignatureForNewCrypt(password->view());
  if (!strongMethod) password.reset();  // only the signature is needed from here on

  CFile original;
  if (!original.Open(originalName, CFile::modeRead | CFile::shareExclusive)) {
    desktop.Message("Cannot open file selected for encryption. Process aborted.",
                    MessageIcon::Stop);
    return Outcome::Failed;
  }
  // What the wipe checks against: only the file that was read is ever wiped.
  const FileIdentity encrypted = IdentityOf(original);
  // The header holds the length in 32 bits; a longer original would get a body cut short.
  const std::uint64_t originalLength = encrypted.length;
  if (!strongMethod && originalLength > std::numeric_limits<std::uint32_t>::max()) {
    desktop.Message(
        "The file selected for encryption is too large (4 GB or more). Process aborted.",
        MessageIcon::Stop);
    return Outcome::Refused;
  }
  // A Strong crypt's key is derived before the crypt exists; its header is written with the
  // body.
  std::optional<StrongEncryption> strongEncryption;
  std::optional<std::string> header;
  if (strongMethod) {
    strongEncryption = PrepareStrongEncryption(password->view(), original, originalName, desktop);
    password.reset();
    if (!strongEncryption) return Outcome::Failed;
    header = std::string();
  } else {
    header = BuildCryptHeader(originalName, static_cast<std::uint32_t>(originalLength), signature,
                              app.options.EncryptionMethod);
  }

  // Checked before anything is written: the original itself by any name (it is locked), a
  // read-only or hidden file, a missing folder.
  OutputFile crypt;
  if (!header || !crypt.Prepare(cryptName)) {
    desktop.Message("Cannot create encrypted file. Process aborted.", MessageIcon::Stop);
    return Outcome::Failed;
  }
  if (crypt.ReplacesExisting() && !ReplaceAgreed(*names, cryptName) &&
      !desktop.ConfirmReplace(cryptName)) {
    return Outcome::Cancelled;
  }
  if (!crypt.Begin()) {
    desktop.Message("Cannot create encrypted file. Process aborted.", MessageIcon::Stop);
    return Outcome::Failed;
  }

  int result = 0;
  if (strongEncryption) {
    result = EncryptStrongCrypt(*strongEncryption, original, crypt.File(), desktop);
  } else {
    crypt.File().Write(header->data(), header->size());
    const MethodRoutine routine = EncryptRoutineFor(static_cast<unsigned char>((*header)[3]));
    result = routine(original, crypt.File(), desktop, desktop);
  }
  bool cryptGivesBack = false;
  if (result != 0 && app.options.WipeandDeleteOriginalFile) {
    // Read back while the disk takes the crypt: the flush that reveals it then has less to wait
    // for.
    StartWriteback(crypt.File(), 0, crypt.File().GetLength());
    cryptGivesBack = strongEncryption
                         ? StrongCryptGivesBackOriginal(crypt.File(), *strongEncryption, original)
                         : CryptGivesBackOriginal(crypt.File(), *header, original);
  }
  if (result == 0) {
    crypt.Discard();
    return Outcome::Cancelled;
  }
  // The crypt is complete, on the disk and under its name before the original is touched.
  if (!RevealOutput(crypt, original.GetPermissions(), desktop)) return Outcome::Cancelled;

  if (app.options.WipeandDeleteOriginalFile) {
    if (!WipeAndDeleteOriginal(original, encrypted, cryptGivesBack, cryptName, desktop)) {
      return Outcome::Refused;
    }
  }
  original.Close();
  if (app.options.AlwaysShowStats) ShowCryptStatistics(cryptName, desktop);
  if (app.options.MarkCryptAsHiddenFile) MarkHidden(cryptName);

  desktop.Message("Encryption Process Completed.", MessageIcon::Information);
  return Outcome::Completed;
}

}  // namespace quorvane
