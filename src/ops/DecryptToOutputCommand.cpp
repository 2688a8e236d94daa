#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "ops/CommandTexts.h"
#include "ops/Commands.h"
#include "ops/CryptFormat.h"
#include "ops/Desktop.h"
#include "ops/UnlockCrypt.h"
#include "platform/CFile.h"

namespace quorvane {

Outcome DecryptToOutput(const std::string& cryptName, Desktop& desktop, int descriptor,
                        const std::string& outputName) {
  if (cryptName.empty()) return Outcome::Cancelled;

  CFile crypt;
  const Made<UnlockedCrypt> unlocked =
      AskPasswordAndUnlock(cryptName, kDecryptCancelledText, desktop, crypt);
  if (!unlocked.object) return unlocked.end;

  // Refused when the output is the crypt itself (appended to): reading would never end.
  // A copy of the descriptor, so that closing the output leaves the caller's in place.
  const int copy = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  CFile output;
  if (copy < 0 || !output.Attach(copy, outputName)) {
    if (copy >= 0) close(copy);
    desktop.Message(kCannotCreateFileText, MessageIcon::Stop);
    return Outcome::Failed;
  }
  // What went out cannot be taken back: a cancel, damage or a body of another length is told,
  // and the reader of the output goes by the exit status.
  const BodyEnd end = unlocked.object->DecryptToStream(output, desktop);
  output.Close();
  if (end == BodyEnd::Cancelled) return Outcome::Cancelled;
  // A body of another length than recorded gave only part of the file, or more than it: the
  // reader of the output must not take it for the whole.
  if (end == BodyEnd::Damaged || end == BodyEnd::LengthDiffers) return Outcome::Failed;
  desktop.Message(kDecryptCompletedText, MessageIcon::Information);
  return Outcome::Completed;
}

}  // namespace quorvane
