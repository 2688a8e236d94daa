#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "format/CryptMethod.h"
#include "ops/Commands.h"
#include "ops/PasswordCheck.h"
#include "platform/CFileException.h"
#include "platform/Notices.h"
#include "platform/ProgressMeter.h"
#include "platform/Secret.h"
#include "services/CryptStatistics.h"
#include "settings/AppOptions.h"

namespace quorvane {

// Where a crypt whose header records an absolute path outside its own folder restores its
// file: at that path, in the crypt's folder under the path's last component, or nowhere.
enum class RestorePlace { Recorded, CryptFolder, Cancel };

// How many passwords a person may try on a crypt before the command ends.
inline constexpr int kPasswordTries = 3;

// What a decryption password dialog asks for: the crypt's password of a kind, naming the crypt;
// attempt counts the tries (the dialog comes back after a wrong password); upgrade marks the
// current password of a crypt being upgraded.
struct PasswordPrompt {
  PasswordKind kind = PasswordKind::Classic;
  std::string cryptName;
  int attempt = 1;
  bool upgrade = false;
};

// The two names a names dialog gives back on OK.
struct FileNames {
  std::string source;
  std::string target;
  // The user chose the target in a save dialog that asked before replacing the file there.
  bool replaceAgreed = false;
};

// Everything the operations need from a person: the notices and meters the file routines use,
// and the dialogs of the commands. The Qt desktop, the console desktop and the scripted desktop
// of the tests implement it. Names and passwords are byte strings.
class Desktop : public Notices, public Meters {
 public:
  // The encryption names dialog; a non-empty lockedSource is preset and cannot be changed.
  virtual std::optional<FileNames> AskEncryptNames(const std::string& lockedSource) = 0;
  // The decryption names dialog; without allowNewName the target field is locked.
  virtual std::optional<FileNames> AskDecryptNames(const std::string& lockedSource,
                                                   bool allowNewName) = 0;
  // The password dialogs for a crypt of the kind (its limit, and for a new Strong crypt its
  // strength meter), naming the crypt; the password's bytes as typed, nullopt on Cancel. The
  // encryption password is one a crypt of the kind can carry (see NewPasswordRefusal).
  virtual std::optional<SecretBuffer> AskEncryptPassword(PasswordKind kind,
                                                         const std::string& cryptName) = 0;
  virtual std::optional<SecretBuffer> AskDecryptPassword(const PasswordPrompt& prompt) = 0;
  // How many passwords a crypt may be tried with: a person's tries, or one where the password
  // comes from somewhere that would give the same one again.
  virtual int PasswordTries() const { return kPasswordTries; }
  // The open-file dialog of the Statistics command; nullopt on Cancel.
  virtual std::optional<std::string> AskStatisticsFile() = 0;
  // The open-file dialog of the Upgrade command; nullopt on Cancel.
  virtual std::optional<std::string> AskCryptToUpgrade() = 0;
  // The folder chooser of the Encrypt Folder command; nullopt on Cancel.
  virtual std::optional<std::string> AskFolderToEncrypt() = 0;
  // The new passphrase of the crypt being upgraded to Strong, typed twice as for a new Strong
  // crypt, with the reason it is asked for shown beside it; nullopt on Cancel.
  virtual std::optional<SecretBuffer> AskUpgradePassword(const std::string& reason,
                                                         const std::string& cryptName) = 0;
  // The options dialog over a copy of the options; true when closed with OK.
  virtual bool EditOptions(AppOptions& options) = 0;
  // Before an output replaces the file under its name: "%1 already exists.\nDo you want to
  // replace it?" with the question icon, Yes and No (the default); true for Yes.
  virtual bool ConfirmReplace(const std::string& existingName) = 0;
  // A crypt asks for a costly key derivation, paid for every password tried: the question
  // kCostlyCryptQuestion with its cost (question icon; Yes, No the default); true for Yes.
  virtual bool ConfirmCostlyCrypt(std::uint64_t seconds, std::uint64_t memoryMiB) = 0;
  // The statistics of a crypt, shown modally; each desktop formats them its own way.
  virtual void ShowStatistics(const CryptStatistics& statistics) = 0;

  // A crypt records an absolute path outside its own folder: the question "This crypt restores
  // its file to\n%1\nRestore it there?" (question icon; Yes, No, Cancel) with the full path.
  virtual RestorePlace AskRecordedPlace(const std::string& recordedPath) = 0;
  // The crypt holds contents that record no name of their own (standard input's) and the user
  // named no file for them: the name to restore them under; nullopt when none is given (the user
  // cancelled, or was told how to give one).
  virtual std::optional<std::string> AskUnnamedTarget(const std::string& cryptName) = 0;
  // Something stands under the name a folder is to be restored under (takenName), which is never
  // merged into or replaced: another name for the folder, or nullopt when there is none (the
  // user cancelled, or was told).
  virtual std::optional<std::string> AskOtherFolderName(const std::string& takenName) = 0;
  // Before a decrypted file is written under fileName: false when the run of several files
  // refuses it, the user told why (a file an earlier crypt of the run restored, or a crypt of
  // the run yet to be read). The window, which handles one file at a time, allows every name.
  virtual bool MayRestore(const std::string& fileName) {
    static_cast<void>(fileName);
    return true;
  }
  // The decrypted file (or folder) is in place under this name.
  virtual void ContentsRestored(const std::string& name, RestoredKind kind) {
    static_cast<void>(name);
    static_cast<void>(kind);
  }
  // A new crypt of the method is in place under this name.
  virtual void CryptMade(const std::string& cryptName, const MethodEntry& method) {
    static_cast<void>(cryptName);
    static_cast<void>(method);
  }

  // Brings the main window back to its normal state before a dropped file is handled.
  virtual void RestoreMainWindow() {}

  // The report of a file error that ended a command (stop icon).
  virtual void ReportFileError(const CFileException& error) = 0;
  // A file could not be opened or made: the command's own text (stop icon) and what the system
  // said. The window shows the text as it is; the CLI adds the system's reason.
  virtual void OpenFailed(const std::string& text, const CFileException& cause) {
    static_cast<void>(cause);
    Message(text, MessageIcon::Stop);
  }
};

}  // namespace quorvane
