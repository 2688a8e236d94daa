#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>

#include "format/CryptHeader.h"
#include "methods/MethodRoutines.h"
#include "ops/Commands.h"
#include "ops/Desktop.h"
#include "ops/OpenedCrypt.h"
#include "ops/StrongCrypt.h"
#include "platform/CFile.h"

namespace quorvane {

Outcome DecryptToOutput(const std::string& cryptName, Desktop& desktop, int descriptor,
                        const std::string& outputName) {
  if (cryptName.empty()) return Outcome::Cancelled;

  CFile crypt;
  CryptHeader header;
  std::optional<strong::OpenedCrypt> strongCrypt;
  const Outcome opened = AskPasswordAndOpenCrypt(cryptName, "Decryption Operation Cancelled.",
                                                 desktop, crypt, header, strongCrypt);
  if (opened != Outcome::Completed) return opened;

  // Refused when the output is the crypt itself (appended to): reading would never end.
  // A copy of the descriptor, so that closing the output leaves the caller's in place.
  const int copy = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  CFile output;
  if (copy < 0 || !output.Attach(copy, outputName)) {
    if (copy >= 0) close(copy);
    desktop.Message("Unable to create unencrypted file.", MessageIcon::Stop);
    return Outcome::Failed;
  }
  if (strongCrypt) {
    const StrongDecryptEnd end = DecryptStrongCryptToStream(*strongCrypt, crypt, output, desktop);
    output.Close();
    if (end == StrongDecryptEnd::Cancelled) return Outcome::Cancelled;
    if (end == StrongDecryptEnd::Damaged) return Outcome::Failed;
    desktop.Message("Decryption Process Completed.", MessageIcon::Information);
    return Outcome::Completed;
  }
  const std::uint64_t bodyStart = crypt.GetPosition();
  const MethodRoutine routine = DecryptRoutineFor(header.Method());
  const int result = routine(crypt, output, desktop, desktop);
  // What went out cannot be taken back: a cancel or a short crypt is reported, and the
  // reader of the output has to go by the exit status.
  if (crypt.GetPosition() - bodyStart != header.OriginalSize()) {
    desktop.Message(
        "WARNING: Decrypted file length does not match the length of the original file"
        " stored in the encrypted header. The decrypted file may have errors.",
        MessageIcon::Exclamation);
  }
  output.Close();
  if (result == 0) return Outcome::Cancelled;
  desktop.Message("Decryption Process Completed.", MessageIcon::Information);
  return Outcome::Completed;
}

}  // namespace quorvane
