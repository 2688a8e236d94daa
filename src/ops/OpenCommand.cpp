/*
 * Routes a dropped path. A folder goes to folder encryption. Any other path is opened exclusively
 * and its first four bytes are read: when they pass the crypt probe it goes to decryption,
 * otherwise to encryption.
 */
#include <sys/stat.h>

#include <array>

#include "format/CryptHeader.h"
#include "ops/Commands.h"
#include "ops/Desktop.h"
#include "platform/CFile.h"
#include "platform/CoreTexts.h"

namespace quorvane {

Outcome OnFileOpen(AppState& app, Desktop& desktop, const std::string& pendingFile) {
  desktop.RestoreMainWindow();
  struct stat st {};
  // stat follows links, so a link to a folder is encrypted as a folder; a failed stat falls
  // through to opening it as a file.
  if (stat(pendingFile.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    return OnFileEncryptFolder(app, desktop, pendingFile);
  }

  std::array<unsigned char, 4> probe{};
  {
    CFile file;
    CFileException cause(CFileException::none, pendingFile);
    if (!file.Open(pendingFile, CFile::modeRead | CFile::shareExclusive, &cause)) {
      desktop.OpenFailed(
          QUORVANE_TEXT("Core", "Unable to open dragged-and-dropped file for processing."), cause);
      return Outcome::Failed;
    }
    // The read's count is not checked; for a file shorter than four bytes, the rest of the
    // zero-filled probe stays zero.
    file.Read(probe.data(), probe.size());
    file.Close();  // before the operation opens it again
  }
  return IsCryptProbe(probe) ? OnFileDecrypt(app, desktop, pendingFile)
                             : OnFileEncrypt(app, desktop, pendingFile);
}

}  // namespace quorvane
