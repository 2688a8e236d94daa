#include "ops/OpenedCrypt.h"

#include "format/CryptHeader.h"
#include "format/CryptMethod.h"
#include "ops/HeaderSoundness.h"
#include "ops/PasswordCheck.h"
#include "platform/CFile.h"
#include "ops/Desktop.h"

namespace quorvane {

Outcome OpenCryptForPassword(const std::string& cryptName,
                             const std::vector<std::string>& signatures, Desktop& desktop,
                             CFile& crypt, CryptHeader& header) {
  if (!crypt.Open(cryptName, CFile::modeRead | CFile::shareExclusive)) {
    desktop.Message("Unable to open file for decryption.", MessageIcon::Stop);
    return Outcome::Failed;
  }
  header = ReadCryptHeader(crypt);
  if (header.Method() == MethodTrashed) {
    desktop.Message("This file was encrypted using the 'Trashed' method and cannot be decrypted.",
                    MessageIcon::Exclamation);
    return Outcome::Refused;
  }
  if (!HeaderIsDecryptable(header, crypt.GetLength())) {
    desktop.Message("The file you selected is not a Quorvane encrypted file.",
                    MessageIcon::Exclamation);
    return Outcome::Refused;
  }
  if (!AnySignatureMatches(header, signatures)) {
    desktop.Message("The password you gave for this file is incorrect.", MessageIcon::Exclamation);
    return Outcome::Refused;
  }
  return Outcome::Completed;
}

}  // namespace quorvane
