#pragma once

#include <memory>
#include <string>

#include "ops/CryptFormat.h"
#include "platform/CFileException.h"
#include "platform/Secret.h"
#include "settings/AppOptions.h"

namespace quorvane {

class Desktop;

// What the Encrypt command turns into a crypt: a file, a folder or standard input, held open
// from the start of the run to its end.
class Original {
 public:
  virtual ~Original() = default;
  // The crypt's bytes and what it records of them.
  virtual const PlainSource& Source() const = 0;
  // The permission bits the finished crypt gets (under the umask).
  virtual unsigned CryptPermissions() const = 0;
  // False where nothing can be wiped (standard input).
  virtual bool CanBeWiped() const { return true; }
  // Wipes and deletes the original once its crypt stands revealed as cryptName, but only what
  // was encrypted and is unchanged since, and only when the crypt, read back, gave it back
  // (cryptGivesBack). True when it was wiped and deleted; false when something was kept, the
  // user having been told what and why. File errors propagate.
  virtual bool WipeAndDelete(bool cryptGivesBack, const std::string& cryptName,
                             Desktop& desktop) = 0;
  // What the crypt does not hold of the original, told once the crypt is made (a folder's
  // sockets and devices), or empty.
  virtual std::string LeftOutText() const { return {}; }
  // What the crypt may not hold as it now stands (a folder's files that changed while they were
  // read), told once the crypt is made: the crypt is kept, nothing is wiped, and the run does
  // not complete. Empty when all was read as it stood.
  virtual std::string IncompleteText() const { return {}; }
  // Why the crypt cannot be made under cryptName (inside the folder it holds), or empty.
  virtual std::string CryptNameRefusal(const std::string& cryptName) const {
    static_cast<void>(cryptName);
    return {};
  }
  // Lets go of the original.
  virtual void Close() = 0;
};

// The name that stands for standard input as the original, and for standard output as the crypt
// or the decrypted file: the CLI's "-".
inline constexpr char kStandardStreamName[] = "-";

// Opens the original named for reading: the file or the folder (a symbolic link to either is
// followed) or, for kStandardStreamName, standard input. nullptr when it cannot be opened, with
// the cause in *cause.
std::unique_ptr<Original> OpenOriginal(const std::string& name, CFileException* cause);

// The original that is one file, open (exclusively) under name.
std::unique_ptr<Original> FileOriginal(std::unique_ptr<CFile> original, const std::string& name);
// Standard input as the original: its bytes until it ends.
std::unique_ptr<Original> StandardInputOriginal();
// A folder as the original: nullptr (with the cause) when it cannot be read.
std::unique_ptr<Original> FolderOriginal(const std::string& folder, CFileException* cause);

// The encryption once the original is open: the method's format checks that it can hold it and
// makes the crypt ready (a key derived), which is written under cryptName (kStandardStreamName:
// to standard output) and finished as the options say (read back and the original wiped, the
// statistics, the hidden mark, the completion). names: what the names dialog gave, nullptr for
// none.
Outcome EncryptOriginal(const AppOptions& options, const MethodEntry& method, Original& original,
                        const std::string& cryptName, const FileNames* names, SecretBuffer password,
                        Desktop& desktop);

}  // namespace quorvane
