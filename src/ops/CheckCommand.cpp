/*
 * Checks a crypt's password and body without writing anything. The crypt is opened and unlocked
 * through AskPasswordAndUnlock, and the unlocked crypt's own CheckBody judges its body. Each end
 * is reported to the desktop as a message and returned as an Outcome.
 */
#include <string>

#include "ops/Commands.h"
#include "ops/CryptFormat.h"
#include "ops/Desktop.h"
#include "ops/UnlockCrypt.h"
#include "platform/CFile.h"
#include "platform/CoreTexts.h"

namespace quorvane {

Outcome OnFileCheck(AppState& /*app*/, Desktop& desktop, const std::string& cryptName) {
  if (cryptName.empty()) return Outcome::Cancelled;

  // One text serves both the password prompt's cancel and the body check's cancel, so the user
  // sees the same words either way.
  constexpr char kCancelledText[] = QUORVANE_TEXT("Core", "Password Check Cancelled.");
  CFile crypt;
  const Made<UnlockedCrypt> unlocked =
      AskPasswordAndUnlock(cryptName, kCancelledText, desktop, crypt);
  // A null object means the unlock step has already told the user why, so only its end is passed
  // on.
  if (!unlocked.object) return unlocked.end;

  switch (unlocked.object->CheckBody(desktop)) {
    case BodyCheck::Intact:
      break;
    case BodyCheck::Damaged:
      desktop.Message(QUORVANE_TEXT("Core",
                                    "The password is correct, but the crypt is damaged: its "
                                    "contents are not those that were encrypted."),
                      MessageIcon::Stop);
      return Outcome::Failed;
    case BodyCheck::Cancelled:
      desktop.Message(kCancelledText, MessageIcon::Information);
      return Outcome::Cancelled;
  }
  // Only formats that can describe what they hold (such as a folder's files) give a non-empty
  // line, which is shown before the success message.
  if (const std::string contents = unlocked.object->CheckedContents(); !contents.empty()) {
    desktop.Message(contents, MessageIcon::Information);
  }
  desktop.Message(QUORVANE_TEXT("Core", "The password you gave for this file is correct."),
                  MessageIcon::Information);
  return Outcome::Completed;
}

}  // namespace quorvane
