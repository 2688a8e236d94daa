/*
 * Opens a crypt for decryption and checks a password against it. The open file, its header and,
 * for a Strong crypt, its opened state are left in the caller's out-parameters.
 * AskPasswordAndOpenCrypt asks for the password first, shows the caller's cancel text when none is
 * given, and otherwise hands the password on.
 */
#include "ops/OpenedCrypt.h"

#include "format/CryptHeader.h"
#include "format/CryptMethod.h"
#include "ops/Desktop.h"
#include "ops/PasswordCheck.h"
#include "ops/StrongCrypt.h"
#include "platform/CFile.h"
#include "platform/Secret.h"

namespace quorvane {

Outcome OpenCryptForPassword(const std::string& cryptName, const SecretBuffer& password,
                             Desktop& desktop, CFile& crypt, CryptHeader& header,
                             std::optional<strong::OpenedCrypt>& strongCrypt) {
  // Reset first, so a Failed or Refused result never leaves an earlier Strong state behind.
  strongCrypt.reset();
  if (!crypt.Open(cryptName, CFile::modeRead | CFile::shareExclusive)) {
    desktop.Message("Unable to open file for decryption.", MessageIcon::Stop);
    return Outcome::Failed;
  }
  // The header is read before any check, and every check that follows is chosen by its method.
  header = ReadCryptHeader(crypt);
  // A Strong crypt is checked with the password itself, before any output exists.
  if (header.Method() == MethodStrong) {
    strongCrypt = OpenStrongCrypt(crypt, password.view(), desktop);
    return strongCrypt ? Outcome::Completed : Outcome::Refused;
  }
  if (header.Method() == MethodTrashed) {
    desktop.Message("This file was encrypted using the 'Trashed' method and cannot be decrypted.",
                    MessageIcon::Exclamation);
    return Outcome::Refused;
  }
  // The header is checked against the crypt's actual length before any password work.
  if (!HeaderIsDecryptable(header, crypt.GetLength())) {
    desktop.Message("The file you selected is not a Quorvane encrypted file.",
                    MessageIcon::Exclamation);
    return Outcome::Refused;
  }
  // One typed password may give several signatures; a match with any of them accepts it.
  if (!AnySignatureMatches(header, SignaturesForTypedPassword(password.view()))) {
    desktop.Message("The password you gave for this file is incorrect.", MessageIcon::Exclamation);
    return Outcome::Refused;
  }
  return Outcome::Completed;
}

Outcome AskPasswordAndOpenCrypt(const std::string& cryptName, const char* cancelledText,
                                Desktop& desktop, CFile& crypt, CryptHeader& header,
                                std::optional<strong::OpenedCrypt>& strongCrypt) {
  std::optional<SecretBuffer> password = desktop.AskDecryptPassword();
  if (!password) {
    desktop.Message(cancelledText, MessageIcon::Information);
    return Outcome::Cancelled;
  }
  return OpenCryptForPassword(cryptName, *password, desktop, crypt, header, strongCrypt);
}

}  // namespace quorvane
