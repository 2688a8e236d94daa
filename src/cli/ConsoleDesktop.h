#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/PasswordInput.h"
#include "ops/Desktop.h"

namespace quorvane {

class Terminal;

// What the console desktop answers with, from the command line.
struct ConsoleSettings {
  bool quiet = false;              // -q: information messages and the meters are not shown
  bool assumeYes = false;          // --yes: the Trashed warning is answered OK
  bool collectStatistics = false;  // stats --json: statistics are kept for one JSON listing
  bool force = false;              // --force: an output may replace the file under its name
  PasswordInput password;
  PasswordInput newPassword;  // upgrade: where the Strong crypt's new password comes from
  std::optional<std::string> encryptTarget;  // encrypt -o, absolute
  std::optional<std::string> decryptTarget;  // decrypt -o, absolute
  bool toRecordedPath = false;    // --to-recorded-path: a recorded path elsewhere is used
  bool allowCostlyCrypt = false;  // --allow-costly-crypt: a costly key derivation is paid
  bool askEach = false;  // --ask-each: a password typed on the terminal serves one file only
};

// The Desktop of quorvane-cli: answers from the flags and the terminal, writes each message as
// one line on stderr, the statistics on stdout, and draws the meters on stderr when it is a
// terminal. The options dialog is always cancelled, so the profile is never written.
class ConsoleDesktop : public Desktop {
 public:
  explicit ConsoleDesktop(ConsoleSettings settings);
  ~ConsoleDesktop() override;

  // The file the next command works on: the Statistics command's answer, and the name shown
  // above a terminal prompt when several files are handled. shownName is the name as the user
  // gave it, which every message about the file begins with.
  void SetCurrentFile(std::string fileName, std::string shownName, bool announce);
  // Every file of the run (absolute names), in the order they are handled, and the place of the
  // current one among them, so that no output of the run lands on a file it has yet to read.
  void SetRunFiles(std::vector<std::string> fileNames) { m_runFiles = std::move(fileNames); }
  void SetRunPosition(std::size_t position) { m_position = position; }
  // Forgets the passwords typed for the run, so that the next file asks again (one that did not
  // open its file may have been mistyped).
  void ForgetRunPasswords() {
    m_runEncryptPassword.reset();
    m_runDecryptPassword.reset();
  }
  // Writes "quorvane-cli: FILE: text" on stderr for the current file ("quorvane-cli: text"
  // before there is one), the text made one printable line.
  void Report(const std::string& text) const;
  // The statistics shown so far, when collecting.
  const std::vector<CryptStatistics>& CollectedStatistics() const { return m_statistics; }

  void Message(const std::string& text, MessageIcon icon) override;
  bool ConfirmTrashed(const std::string& warning) override;
  std::optional<FileNames> AskEncryptNames(const std::string& lockedSource) override;
  std::optional<FileNames> AskDecryptNames(const std::string& lockedSource,
                                           bool allowNewName) override;
  std::optional<SecretBuffer> AskEncryptPassword(PasswordKind kind,
                                                 const std::string& cryptName) override;
  std::optional<SecretBuffer> AskDecryptPassword(const PasswordPrompt& prompt) override;
  // A person on the terminal gets the dialog's tries; a file or descriptor gives one password.
  int PasswordTries() const override;
  std::optional<std::string> AskStatisticsFile() override;
  std::optional<std::string> AskCryptToUpgrade() override;
  std::optional<SecretBuffer> AskUpgradePassword(const std::string& reason,
                                                 const std::string& cryptName) override;
  std::optional<std::string> AskFolderToEncrypt() override;
  std::optional<std::string> AskUnnamedTarget(const std::string& cryptName) override;
  std::optional<std::string> AskOtherFolderName(const std::string& takenName) override;
  RestorePlace AskRecordedPlace(const std::string& recordedPath) override;
  bool MayRestore(const std::string& fileName) override;
  void ContentsRestored(const std::string& name, RestoredKind kind) override;
  // A classic crypt says that it protects nothing, -q or not.
  void CryptMade(const std::string& cryptName, const MethodEntry& method) override;
  bool EditOptions(AppOptions& options) override;
  bool ConfirmReplace(const std::string& existingName) override;
  bool ConfirmCostlyCrypt(std::uint64_t seconds, std::uint64_t memoryMiB) override;
  void ShowStatistics(const CryptStatistics& statistics) override;
  std::unique_ptr<ProgressMeter> NewProgressMeter() override;
  std::unique_ptr<WipeMeter> NewWipeMeter() override;
  void ReportFileError(const CFileException& error) override;
  void OpenFailed(const std::string& text, const CFileException& cause) override;

 private:
  // A password from a file or descriptor, kept for every file of the run masked with a random
  // pad, so its bytes stand nowhere in memory while the files are copied and wiped.
  struct InputPassword {
    PasswordInput input;
    SecretBuffer masked{kMaxSecretLine};
    SecretBuffer pad{kMaxSecretLine};
    bool read = false;
    bool failed = false;
    bool judged = false;  // its strength was told, where it was weak
  };

  Terminal* OpenTerminal();
  void AnnounceFile(Terminal& terminal);
  // The password from its file or descriptor: read once, kept for every file.
  std::optional<SecretBuffer> PasswordFromInput(InputPassword& source);
  // A new password from its file or descriptor, with the checks the dialog makes.
  std::optional<SecretBuffer> NewPasswordFromInput(InputPassword& source, PasswordKind kind);
  // The warning on a new Strong passphrase that zxcvbn finds weak; it is not refused.
  void WarnIfWeak(std::string_view passphrase) const;
  // The terminal to ask a password on, with the file announced; nullptr (and a hint naming the
  // flags that give the password otherwise) when there is none.
  Terminal* PasswordTerminal(const std::string& flags = "--password-file or --password-fd");
  std::optional<SecretBuffer> EncryptPasswordFromTerminal(Terminal* terminal, PasswordKind kind);
  std::optional<SecretBuffer> DecryptPasswordFromTerminal(PasswordKind kind);
  bool DrawMeters() const;

  ConsoleSettings m_settings;
  std::string m_currentFile;
  std::string m_shownName;
  bool m_announce = false;
  bool m_announced = false;
  std::vector<CryptStatistics> m_statistics;
  std::vector<std::string> m_runFiles;
  std::size_t m_position = 0;  // the current file's place in m_runFiles
  std::vector<std::string> m_restored;
  // The passwords typed on the terminal, kept for the other files of the run.
  std::optional<SecretBuffer> m_runEncryptPassword;
  std::optional<SecretBuffer> m_runDecryptPassword;
  int m_statisticsShown = 0;

  std::unique_ptr<Terminal> m_terminal;
  bool m_terminalTried = false;

  InputPassword m_inputPassword;
  InputPassword m_newInputPassword;
};

}  // namespace quorvane
