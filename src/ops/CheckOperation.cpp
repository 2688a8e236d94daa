/*
 * Checks a crypt's password and body without writing anything. AskPasswordAndOpenCrypt fills the
 * header and, for a Strong crypt, the opened crypt. CheckCryptBody then either authenticates the
 * whole body or compares its length, and each end is shown as a message.
 */
#include <optional>
#include <string>
#include <vector>

#include "format/CryptHeader.h"
#include "ops/Commands.h"
#include "ops/CryptBodyCheck.h"
#include "ops/Desktop.h"
#include "ops/OpenedCrypt.h"
#include "platform/CFile.h"

namespace quorvane {

Outcome OnFileCheck(AppState& /*app*/, Desktop& desktop, const std::string& cryptName) {
  if (cryptName.empty()) return Outcome::Cancelled;

  CFile crypt;
  CryptHeader header;
  // This stays empty for a classic crypt, so CheckCryptBody gets nullptr and falls back to the
  // length comparison.
  std::optional<strong::OpenedCrypt> strongCrypt;
  const Outcome opened = AskPasswordAndOpenCrypt(cryptName, "Password Check Cancelled.", desktop,
                                                 crypt, header, strongCrypt);
  // Any end other than Completed has already been told to the user by the open step.
  if (opened != Outcome::Completed) return opened;

  switch (CheckCryptBody(crypt, header, strongCrypt ? &*strongCrypt : nullptr, desktop)) {
    case BodyCheck::Intact:
      break;
    case BodyCheck::Damaged:
      desktop.Message(
          "The password is correct, but the crypt is damaged: its contents are not those that "
          "were encrypted.",
          MessageIcon::Stop);
      return Outcome::Failed;
    case BodyCheck::Cancelled:
      desktop.Message("Password Check Cancelled.", MessageIcon::Information);
      return Outcome::Cancelled;
  }
  desktop.Message("The password you gave for this file is correct.", MessageIcon::Information);
  return Outcome::Completed;
}

}  // namespace quorvane
