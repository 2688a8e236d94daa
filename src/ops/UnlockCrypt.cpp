#include "ops/UnlockCrypt.h"

#include <optional>

#include "format/CryptHeader.h"
#include "ops/CommandTexts.h"
#include "ops/Desktop.h"
#include "platform/CFile.h"
#include "platform/CoreTexts.h"
#include "platform/Secret.h"

namespace quorvane {

Made<UnlockedCrypt> OpenAndUnlock(const std::string& cryptName, const SecretBuffer& password,
                                  Desktop& desktop, CFile& crypt) {
  CFileException cause(CFileException::none, cryptName);
  if (!crypt.Open(cryptName, CFile::modeRead | CFile::shareExclusive, &cause)) {
    desktop.OpenFailed(kOpenForDecryptionText, cause);
    return {nullptr, Outcome::Failed};
  }
  const CryptHeader header = ReadCryptHeader(crypt);
  return FormatOfHeader(header).Unlock(crypt, header, password, desktop);
}

Made<UnlockedCrypt> AskPasswordAndUnlock(const std::string& cryptName, const char* cancelledText,
                                         Desktop& desktop, CFile& crypt) {
  const std::optional<SecretBuffer> password = desktop.AskDecryptPassword();
  if (!password) {
    desktop.Message(cancelledText, MessageIcon::Information);
    return {nullptr, Outcome::Cancelled};
  }
  return OpenAndUnlock(cryptName, *password, desktop, crypt);
}

}  // namespace quorvane
