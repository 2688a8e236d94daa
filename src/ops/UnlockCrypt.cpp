#include "ops/UnlockCrypt.h"

#include <optional>

#include "format/CryptHeader.h"
#include "ops/CommandTexts.h"
#include "ops/Desktop.h"
#include "platform/CFile.h"
#include "platform/CoreTexts.h"
#include "platform/Secret.h"

namespace quorvane {

Made<UnlockedCrypt> AskPasswordAndUnlock(const std::string& cryptName, const char* cancelledText,
                                         Desktop& desktop, CFile& crypt) {
  // The header is read before the password is asked, so that the dialog takes what the crypt's
  // method takes; a crypt that does not open is told after the password, as always.
  CFileException cause(CFileException::none, cryptName);
  std::optional<CryptHeader> header;
  if (crypt.Open(cryptName, CFile::modeRead | CFile::shareExclusive, &cause)) {
    header = ReadCryptHeader(crypt);
  }
  const PasswordKind kind =
      header ? PasswordKindOf(FindMethod(header->Method())) : PasswordKind::Classic;
  const std::optional<SecretBuffer> password = desktop.AskDecryptPassword(kind);
  if (!password) {
    desktop.Message(cancelledText, MessageIcon::Information);
    return {nullptr, Outcome::Cancelled};
  }
  if (!header) {
    desktop.OpenFailed(kOpenForDecryptionText, cause);
    return {nullptr, Outcome::Failed};
  }
  return FormatOfHeader(*header).Unlock(crypt, *header, *password, desktop);
}

}  // namespace quorvane
