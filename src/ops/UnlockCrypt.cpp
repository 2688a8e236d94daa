#include "ops/UnlockCrypt.h"

#include <optional>

#include "format/CryptHeader.h"
#include "ops/Desktop.h"
#include "platform/CFile.h"
#include "platform/CoreTexts.h"
#include "platform/Secret.h"

namespace quorvane {

Made<UnlockedCrypt> AskPasswordAndUnlock(const std::string& cryptName, const char* cancelledText,
                                         Desktop& desktop, CFile& crypt) {
  // The header is read before the password is asked, so that the dialog takes what the crypt's
  // method takes; a crypt that does not open is told after the password, as always.
  std::optional<CryptHeader> header;
  if (crypt.Open(cryptName, CFile::modeRead | CFile::shareExclusive)) {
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
    desktop.Message(QUORVANE_TEXT("Core", "Unable to open file for decryption."),
                    MessageIcon::Stop);
    return {nullptr, Outcome::Failed};
  }
  return FormatOfHeader(*header).Unlock(crypt, *header, *password, desktop);
}

}  // namespace quorvane
