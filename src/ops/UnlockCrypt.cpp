#include "ops/UnlockCrypt.h"

#include <optional>
#include <utility>

#include "format/CryptHeader.h"
#include "ops/CommandTexts.h"
#include "ops/Desktop.h"
#include "platform/CFile.h"
#include "platform/CoreTexts.h"
#include "platform/Secret.h"

namespace quorvane {
namespace {

// The password the prompt asks for; nullopt, the user told cancelledText, on Cancel.
std::optional<SecretBuffer> AskPassword(const PasswordPrompt& prompt, const char* cancelledText,
                                        Desktop& desktop) {
  std::optional<SecretBuffer> password = desktop.AskDecryptPassword(prompt);
  if (!password) desktop.Message(cancelledText, MessageIcon::Information);
  return password;
}

}  // namespace

Made<UnlockedCrypt> AskPasswordAndUnlock(const std::string& cryptName, const char* cancelledText,
                                         Desktop& desktop, CFile& crypt) {
  // The header is read before the password is asked, so that the dialog takes what the crypt's
  // method takes; a crypt that does not open is told after the password, as always.
  CFileException cause(CFileException::none, cryptName);
  if (crypt.Open(cryptName, CFile::modeRead | CFile::shareExclusive, &cause)) {
    const CryptHeader header = ReadCryptHeader(crypt);
    const PasswordPrompt prompt{PasswordKindOf(FindMethod(header.Method())), cryptName};
    return UnlockWithTries(crypt, header, prompt, cancelledText, desktop);
  }
  if (!AskPassword({PasswordKind::Classic, cryptName}, cancelledText, desktop)) {
    return {nullptr, Outcome::Cancelled};
  }
  desktop.OpenFailed(kOpenForDecryptionText, cause);
  return {nullptr, Outcome::Failed};
}

Made<UnlockedCrypt> UnlockWithTries(CFile& crypt, const CryptHeader& header, PasswordPrompt prompt,
                                    const char* cancelledText, Desktop& desktop,
                                    std::optional<SecretBuffer>* accepted) {
  for (prompt.attempt = 1;; ++prompt.attempt) {
    std::optional<SecretBuffer> password = AskPassword(prompt, cancelledText, desktop);
    if (!password) return {nullptr, Outcome::Cancelled};
    Made<UnlockedCrypt> unlocked = FormatOfHeader(header).Unlock(crypt, header, *password, desktop);
    if (unlocked.object && accepted) *accepted = std::move(password);
    if (!unlocked.wrongPassword || prompt.attempt >= desktop.PasswordTries()) return unlocked;
  }
}

}  // namespace quorvane
