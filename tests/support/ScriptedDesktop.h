#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ops/Desktop.h"

namespace quorvane::test {

// The one test double: a desktop that answers from a queue and records what a user would see.
//
// Every prompt takes the next queued answer, which must be of its kind; an unexpected prompt,
// or an answer left unused when the desktop is destroyed, fails the test.
//
// Record() lists what was shown, in order, one line each:
//   "message stop: Cannot create encrypted file. Process aborted."   (stop|exclamation|information)
//   "confirm: WARNING: A file encrypted ..."
//   "question: /tmp/x/a.crp already exists.\nDo you want to replace it?"
//   "encrypt names" / "encrypt names locked=/tmp/x/a.txt"
//   "decrypt names" / "decrypt names locked=/tmp/x/a.crp" plus " new-name" when allowed
//   "encrypt password" / "decrypt password" (" (Strong)" added for a Strong crypt's)
//   "statistics file" / "options"
//   "upgrade file" / "upgrade password: <reason>"
//   "recorded place: <path>"
//   "costly crypt: <seconds> s, <memory> MiB"
//   "folder to encrypt" / "unnamed target: <crypt>" / "other folder name: <taken>"
//   "statistics: <name> | <size> | <original name> | <original size> | <method> | <hdr> | <ver>"
//     (the values as the statistics dialog shows them)
//   "meter: <caption> | <source> | <target> | <method line>" and "meter closed"
//   "wipe meter" / "wipe bar 33" / "wipe label Pass 2" / "wipe closed"
//   "file error: <text>"
//   "restore window"
// The percentages of every progress meter, in order, are kept in Percents() (not in Record()).
class ScriptedDesktop : public Desktop {
 public:
  ScriptedDesktop() = default;
  ~ScriptedDesktop() override;

  // Queued answers, consumed in order.
  void AnswerConfirm(bool ok);
  // Yes (true) or No to the question before an output replaces a file.
  void AnswerReplace(bool yes);
  void AnswerEncryptNames(std::optional<FileNames> names);
  void AnswerDecryptNames(std::optional<FileNames> names);
  void AnswerEncryptPassword(std::optional<std::string> password);
  void AnswerDecryptPassword(std::optional<std::string> password);
  void AnswerStatisticsFile(std::optional<std::string> fileName);
  void AnswerCryptToUpgrade(std::optional<std::string> fileName);
  // The new password of an upgrade, as it comes out of the dialog (typed twice, the same).
  void AnswerUpgradePassword(std::optional<std::string> password);
  // nullopt closes the options dialog with Cancel; a value is what the user left there on OK.
  void AnswerOptions(std::optional<AppOptions> options);
  void AnswerRecordedPlace(RestorePlace place);
  // Yes (true) or No to the question before a costly key derivation.
  void AnswerCostlyCrypt(bool yes);
  // The folder chooser, the name for contents that record none, another name for a folder.
  void AnswerFolderToEncrypt(std::optional<std::string> folder);
  void AnswerUnnamedTarget(std::optional<std::string> fileName);
  void AnswerOtherFolderName(std::optional<std::string> folderName);

  // The next progress meter that copies a file (or, with a caption, the next meter begun with
  // that caption, such as a key derivation's) reports a cancel once SetPercent has been called
  // with a value of at least this percentage.
  void CancelMeterAtPercent(int percent, std::string caption = {});
  // Hands the pending cancel rule to a meter begun with this caption, when it is for it.
  std::optional<int> TakeCancelRule(const std::string& caption);
  // Called on every SetPercent of every meter (after the cancel rule above), for tests that
  // start work while a routine copies.
  void OnPercent(std::function<void(int)> callback);
  // Called with every line as it is recorded, for tests that act at a given step (after the
  // wipe, say).
  void OnRecord(std::function<void(const std::string&)> callback) {
    m_onRecord = std::move(callback);
  }

  const std::vector<std::string>& Record() const { return m_record; }
  const std::vector<int>& Percents() const { return m_percents; }
  // What meters showed through ShowProgress, one line each: "<path> <done>/<total>".
  const std::vector<std::string>& Progress() const { return m_progress; }
  // The options the last options dialog was opened with.
  const std::optional<AppOptions>& OptionsShown() const { return m_optionsShown; }
  // How many passwords a crypt may be tried with: one unless told (as the CLI from a file), so
  // that a wrong password ends the command; tests of the retries give the window's tries.
  void SetPasswordTries(int tries) { m_passwordTries = tries; }
  int PasswordTries() const override { return m_passwordTries; }
  // Every decryption password prompt, in order (what it named, which try, for an upgrade).
  const std::vector<PasswordPrompt>& DecryptPrompts() const { return m_decryptPrompts; }
  // The crypts the encryption and upgrade password prompts named, in order.
  const std::vector<std::string>& NewPasswordCrypts() const { return m_newPasswordCrypts; }
  // The names decryptions reported as restored, in order.
  const std::vector<std::string>& Restored() const { return m_restored; }
  // Forgets what was recorded so far (the answers stay).
  void ClearRecord();

  // Desktop
  void Message(const std::string& text, MessageIcon icon) override;
  bool ConfirmTrashed(const std::string& warning) override;
  std::optional<FileNames> AskEncryptNames(const std::string& lockedSource) override;
  std::optional<FileNames> AskDecryptNames(const std::string& lockedSource,
                                           bool allowNewName) override;
  std::optional<SecretBuffer> AskEncryptPassword(PasswordKind kind,
                                                 const std::string& cryptName) override;
  std::optional<SecretBuffer> AskDecryptPassword(const PasswordPrompt& prompt) override;
  std::optional<std::string> AskStatisticsFile() override;
  std::optional<std::string> AskCryptToUpgrade() override;
  std::optional<SecretBuffer> AskUpgradePassword(const std::string& reason,
                                                 const std::string& cryptName) override;
  std::optional<std::string> AskFolderToEncrypt() override;
  std::optional<std::string> AskUnnamedTarget(const std::string& cryptName) override;
  std::optional<std::string> AskOtherFolderName(const std::string& takenName) override;
  RestorePlace AskRecordedPlace(const std::string& recordedPath) override;
  void ContentsRestored(const std::string& name, RestoredKind kind) override;
  bool EditOptions(AppOptions& options) override;
  bool ConfirmReplace(const std::string& existingName) override;
  bool ConfirmCostlyCrypt(std::uint64_t seconds, std::uint64_t memoryMiB) override;
  void ShowStatistics(const CryptStatistics& statistics) override;
  std::unique_ptr<ProgressMeter> NewProgressMeter() override;
  std::unique_ptr<WipeMeter> NewWipeMeter() override;
  void RestoreMainWindow() override;
  void ReportFileError(const CFileException& error) override;

  // Used by the meters.
  void Note(std::string line) {
    m_record.push_back(std::move(line));
    if (m_onRecord) m_onRecord(m_record.back());
  }
  void NotePercent(int percent);
  void NoteProgress(std::string line) { m_progress.push_back(std::move(line)); }

 private:
  enum class Kind {
    Confirm,
    Replace,
    EncryptNames,
    DecryptNames,
    EncryptPassword,
    DecryptPassword,
    StatisticsFile,
    UpgradeFile,
    UpgradePassword,
    Options,
    RecordedPlace,
    CostlyCrypt,
    FolderToEncrypt,
    UnnamedTarget,
    OtherFolderName
  };
  struct Answer {
    Kind kind;
    bool ok = false;
    std::optional<FileNames> names;
    std::optional<std::string> text;
    std::optional<AppOptions> options;
    RestorePlace place = RestorePlace::Cancel;
  };
  std::optional<Answer> Take(Kind kind, const char* prompt);

  std::deque<Answer> m_answers;
  std::vector<PasswordPrompt> m_decryptPrompts;
  int m_passwordTries = 1;
  std::vector<std::string> m_newPasswordCrypts;
  std::vector<std::string> m_record;
  std::vector<int> m_percents;
  std::vector<std::string> m_progress;
  std::optional<AppOptions> m_optionsShown;
  std::vector<std::string> m_restored;
  std::optional<std::pair<int, std::string>> m_cancelAt;  // percent, caption
  std::function<void(int)> m_onPercent;
  std::function<void(const std::string&)> m_onRecord;
};

// The line Record() holds for a message.
std::string MessageLine(const std::string& text, MessageIcon icon);

}  // namespace quorvane::test
