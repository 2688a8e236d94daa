/*
 * A scripted desktop for tests. Each prompt appends a line to the record and takes the next queued
 * answer, which must be of the prompt's kind; a missing or mismatched answer fails the test and
 * the prompt acts as cancelled. The meters it hands out write to the same record, push percents to
 * a list and an optional callback, and can take a one-shot cancel rule that makes a meter report
 * cancellation from a given percent. Answers still queued when it is destroyed fail the test.
 */
#include "support/ScriptedDesktop.h"

#include <gtest/gtest.h>

#include "format/Windows1252.h"

namespace quorvane::test {
namespace {

const char* IconName(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Stop:
      return "stop";
    case MessageIcon::Exclamation:
      return "exclamation";
    case MessageIcon::Information:
      return "information";
  }
  // Reached only for a value outside the three enumerators.
  return "?";
}

class ScriptedMeter : public ProgressMeter {
 public:
  explicit ScriptedMeter(ScriptedDesktop& desktop) : m_desktop(desktop) {}
  void Begin(const std::string& caption, const std::string& sourcePath,
             const std::string& targetPath, const std::string& methodLine) override {
    // Taken at Begin, so the rule belongs to the first meter whose caption fits it and to no later
    // one.
    m_cancelAt = m_desktop.TakeCancelRule(caption);
    m_desktop.Note("meter: " + caption + " | " + sourcePath + " | " + targetPath + " | " +
                   methodLine);
  }
  void SetPercent(int percent) override {
    // Once set, the flag stays set: with a rule of 50, SetPercent(40) leaves it false, 50 sets it,
    // and a lower percent afterwards does not clear it.
    if (m_cancelAt && percent >= *m_cancelAt) m_bCancel = true;
    m_desktop.NotePercent(percent);
  }
  bool IsCancelled() const override { return m_bCancel; }
  void DestroyWindow() override { m_desktop.Note("meter closed"); }
  void ShowProgress(const std::string& currentPath, std::uint64_t bytesDone,
                    std::uint64_t bytesTotal) override {
    m_desktop.NoteProgress(currentPath + " " + std::to_string(bytesDone) + "/" +
                           std::to_string(bytesTotal));
  }

 private:
  ScriptedDesktop& m_desktop;
  std::optional<int> m_cancelAt;
  bool m_bCancel = false;
};

class ScriptedWipeMeter : public WipeMeter {
 public:
  explicit ScriptedWipeMeter(ScriptedDesktop& desktop) : m_desktop(desktop) {}
  void Begin() override { m_desktop.Note("wipe meter"); }
  void SetBar(int position) override { m_desktop.Note("wipe bar " + std::to_string(position)); }
  void SetPassLabel(const std::string& text) override { m_desktop.Note("wipe label " + text); }
  void Close() override { m_desktop.Note("wipe closed"); }

 private:
  ScriptedDesktop& m_desktop;
};

}  // namespace

std::string MessageLine(const std::string& text, MessageIcon icon) {
  // For example Stop and "Done." give "message stop: Done.".
  return std::string("message ") + IconName(icon) + ": " + text;
}

ScriptedDesktop::~ScriptedDesktop() {
  // Leftover answers mean the code asked fewer questions than the test expected.
  if (!m_answers.empty()) {
    ADD_FAILURE() << m_answers.size() << " queued answer(s) were never asked for";
  }
}

void ScriptedDesktop::AnswerConfirm(bool ok) {
  // Fields in order: kind, whether answered, names, text, options, and for RecordedPlace the
  // place.
  m_answers.push_back({Kind::Confirm, ok, {}, {}, {}});
}
void ScriptedDesktop::AnswerReplace(bool yes) {
  m_answers.push_back({Kind::Replace, yes, {}, {}, {}});
}
void ScriptedDesktop::AnswerCostlyCrypt(bool yes) {
  m_answers.push_back({Kind::CostlyCrypt, yes, {}, {}, {}});
}
void ScriptedDesktop::AnswerEncryptNames(std::optional<FileNames> names) {
  // A nullopt queues a cancelled answer: ok is false and the prompt returns nullopt.
  m_answers.push_back({Kind::EncryptNames, names.has_value(), std::move(names), {}, {}});
}
void ScriptedDesktop::AnswerDecryptNames(std::optional<FileNames> names) {
  m_answers.push_back({Kind::DecryptNames, names.has_value(), std::move(names), {}, {}});
}
void ScriptedDesktop::AnswerEncryptPassword(std::optional<std::string> password) {
  m_answers.push_back({Kind::EncryptPassword, password.has_value(), {}, std::move(password), {}});
}
void ScriptedDesktop::AnswerDecryptPassword(std::optional<std::string> password) {
  m_answers.push_back({Kind::DecryptPassword, password.has_value(), {}, std::move(password), {}});
}
void ScriptedDesktop::AnswerStatisticsFile(std::optional<std::string> fileName) {
  m_answers.push_back({Kind::StatisticsFile, fileName.has_value(), {}, std::move(fileName), {}});
}
void ScriptedDesktop::AnswerCryptToUpgrade(std::optional<std::string> fileName) {
  m_answers.push_back({Kind::UpgradeFile, fileName.has_value(), {}, std::move(fileName), {}});
}
void ScriptedDesktop::AnswerUpgradePassword(std::optional<std::string> password) {
  m_answers.push_back({Kind::UpgradePassword, password.has_value(), {}, std::move(password), {}});
}
void ScriptedDesktop::AnswerOptions(std::optional<AppOptions> options) {
  m_answers.push_back({Kind::Options, options.has_value(), {}, {}, std::move(options)});
}

void ScriptedDesktop::AnswerFolderToEncrypt(std::optional<std::string> folder) {
  m_answers.push_back({Kind::FolderToEncrypt, folder.has_value(), {}, std::move(folder), {}});
}
void ScriptedDesktop::AnswerUnnamedTarget(std::optional<std::string> fileName) {
  m_answers.push_back({Kind::UnnamedTarget, fileName.has_value(), {}, std::move(fileName), {}});
}
void ScriptedDesktop::AnswerOtherFolderName(std::optional<std::string> folderName) {
  m_answers.push_back(
      {Kind::OtherFolderName, folderName.has_value(), {}, std::move(folderName), {}});
}

void ScriptedDesktop::AnswerRecordedPlace(RestorePlace place) {
  // Always answered; a cancel is given as the place itself.
  m_answers.push_back({Kind::RecordedPlace, true, {}, {}, {}, place});
}

void ScriptedDesktop::CancelMeterAtPercent(int percent, std::string caption) {
  // Only one rule is held; a second call replaces the first.
  m_cancelAt.emplace(percent, std::move(caption));
}
std::optional<int> ScriptedDesktop::TakeCancelRule(const std::string& caption) {
  constexpr char kDerivation[] = "Deriving the key from your password...";
  if (!m_cancelAt) return std::nullopt;
  const std::string& wanted = m_cancelAt->second;
  // An empty caption matches any meter but the key derivation one; otherwise only that exact
  // caption matches. With ("", 30), the derivation meter gets no rule and leaves it queued for the
  // next meter.
  if (wanted.empty() ? caption == kDerivation : caption != wanted) return std::nullopt;
  const int percent = m_cancelAt->first;
  m_cancelAt.reset();
  return percent;
}
void ScriptedDesktop::OnPercent(std::function<void(int)> callback) {
  m_onPercent = std::move(callback);
}
void ScriptedDesktop::ClearRecord() {
  // Only the record and percents; queued answers, restored names, new-password crypt names and
  // decrypt prompts are kept.
  m_record.clear();
  m_percents.clear();
}

void ScriptedDesktop::NotePercent(int percent) {
  m_percents.push_back(percent);
  // The callback runs after the percent is stored, on every call.
  if (m_onPercent) m_onPercent(percent);
}

std::optional<ScriptedDesktop::Answer> ScriptedDesktop::Take(Kind kind, const char* prompt) {
  if (m_answers.empty()) {
    ADD_FAILURE() << "unexpected prompt: " << prompt << " (no answer queued)";
    return std::nullopt;
  }
  Answer answer = m_answers.front();
  // A mismatched answer stays queued, so the destructor also reports it unless a later prompt of
  // its kind takes it.
  if (answer.kind != kind) {
    ADD_FAILURE() << "unexpected prompt: " << prompt << " (another kind of answer is next)";
    return std::nullopt;
  }
  m_answers.pop_front();
  return answer;
}

void ScriptedDesktop::Message(const std::string& text, MessageIcon icon) {
  m_record.push_back(MessageLine(text, icon));
}

RestorePlace ScriptedDesktop::AskRecordedPlace(const std::string& recordedPath) {
  m_record.push_back("recorded place: " + recordedPath);
  auto answer = Take(Kind::RecordedPlace, "recorded place");
  // No answer means Cancel.
  return answer ? answer->place : RestorePlace::Cancel;
}

void ScriptedDesktop::ContentsRestored(const std::string& name, RestoredKind) {
  // Goes to its own list, not the record; the kind is not kept.
  m_restored.push_back(name);
}

bool ScriptedDesktop::ConfirmTrashed(const std::string& warning) {
  m_record.push_back("confirm: " + warning);
  auto answer = Take(Kind::Confirm, "confirm");
  // False when no answer was queued, as a refusal would be.
  return answer && answer->ok;
}

bool ScriptedDesktop::ConfirmReplace(const std::string& existingName) {
  m_record.push_back("question: " + existingName + " already exists.\nDo you want to replace it?");
  auto answer = Take(Kind::Replace, "replace");
  return answer && answer->ok;
}

bool ScriptedDesktop::ConfirmCostlyCrypt(std::uint64_t seconds, std::uint64_t memoryMiB) {
  // The line reads like "costly crypt: 12 s, 256 MiB".
  m_record.push_back("costly crypt: " + std::to_string(seconds) + " s, " +
                     std::to_string(memoryMiB) + " MiB");
  auto answer = Take(Kind::CostlyCrypt, "costly crypt");
  return answer && answer->ok;
}

std::optional<FileNames> ScriptedDesktop::AskEncryptNames(const std::string& lockedSource) {
  // An empty lockedSource gives the plain line; otherwise the source follows "locked=".
  m_record.push_back(lockedSource.empty() ? "encrypt names"
                                          : "encrypt names locked=" + lockedSource);
  auto answer = Take(Kind::EncryptNames, "encrypt names");
  return answer ? answer->names : std::nullopt;
}

std::optional<FileNames> ScriptedDesktop::AskDecryptNames(const std::string& lockedSource,
                                                          bool allowNewName) {
  std::string line =
      lockedSource.empty() ? "decrypt names" : "decrypt names locked=" + lockedSource;
  // Appended only when allowNewName is set, so tests can tell the two forms apart.
  if (allowNewName) line += " new-name";
  m_record.push_back(line);
  auto answer = Take(Kind::DecryptNames, "decrypt names");
  return answer ? answer->names : std::nullopt;
}

std::optional<SecretBuffer> ScriptedDesktop::AskEncryptPassword(PasswordKind kind,
                                                                const std::string& cryptName) {
  // Recorded before the answer is taken, so even a cancelled prompt leaves the crypt name in the
  // list.
  m_newPasswordCrypts.push_back(cryptName);
  m_record.push_back(kind == PasswordKind::Strong ? "encrypt password (Strong)"
                                                  : "encrypt password");
  auto answer = Take(Kind::EncryptPassword, "encrypt password");
  // Both a missing answer and a queued nullopt return nullopt; otherwise the text becomes a
  // SecretBuffer.
  if (!answer || !answer->text) return std::nullopt;
  return SecretBuffer::From(*answer->text);
}

std::optional<SecretBuffer> ScriptedDesktop::AskDecryptPassword(const PasswordPrompt& prompt) {
  // A copy of the whole prompt is kept for tests to inspect.
  m_decryptPrompts.push_back(prompt);
  m_record.push_back(prompt.kind == PasswordKind::Strong ? "decrypt password (Strong)"
                                                         : "decrypt password");
  auto answer = Take(Kind::DecryptPassword, "decrypt password");
  if (!answer || !answer->text) return std::nullopt;
  return SecretBuffer::From(*answer->text);
}

std::optional<std::string> ScriptedDesktop::AskStatisticsFile() {
  m_record.push_back("statistics file");
  auto answer = Take(Kind::StatisticsFile, "statistics file");
  return answer ? answer->text : std::nullopt;
}

std::optional<std::string> ScriptedDesktop::AskCryptToUpgrade() {
  m_record.push_back("upgrade file");
  auto answer = Take(Kind::UpgradeFile, "upgrade file");
  return answer ? answer->text : std::nullopt;
}

std::optional<SecretBuffer> ScriptedDesktop::AskUpgradePassword(const std::string& reason,
                                                                const std::string& cryptName) {
  // Upgrades also list their crypt name among those that were asked for a new password.
  m_newPasswordCrypts.push_back(cryptName);
  m_record.push_back("upgrade password: " + reason);
  auto answer = Take(Kind::UpgradePassword, "upgrade password");
  if (!answer || !answer->text) return std::nullopt;
  return SecretBuffer::From(*answer->text);
}

std::optional<std::string> ScriptedDesktop::AskFolderToEncrypt() {
  m_record.push_back("folder to encrypt");
  auto answer = Take(Kind::FolderToEncrypt, "folder to encrypt");
  return answer ? answer->text : std::nullopt;
}

std::optional<std::string> ScriptedDesktop::AskUnnamedTarget(const std::string& cryptName) {
  m_record.push_back("unnamed target: " + cryptName);
  auto answer = Take(Kind::UnnamedTarget, "unnamed target");
  return answer ? answer->text : std::nullopt;
}

std::optional<std::string> ScriptedDesktop::AskOtherFolderName(const std::string& takenName) {
  m_record.push_back("other folder name: " + takenName);
  auto answer = Take(Kind::OtherFolderName, "other folder name");
  return answer ? answer->text : std::nullopt;
}

bool ScriptedDesktop::EditOptions(AppOptions& options) {
  m_record.push_back("options");
  // Keeps what was passed in, before any answer replaces it.
  m_optionsShown = options;
  auto answer = Take(Kind::Options, "options");
  // Without a queued options value the caller's options stay unchanged and false is returned.
  if (!answer || !answer->options) return false;
  options = *answer->options;
  return true;
}

void ScriptedDesktop::ShowStatistics(const CryptStatistics& s) {
  // Fields joined by " | " in a fixed order, the name, method and version through their label
  // helpers.
  m_record.push_back("statistics: " + s.cryptName + " | " + std::to_string(s.cryptSize) + " | " +
                     OriginalNameLabel(s) + " | " + std::to_string(s.originalSize) + " | " +
                     MethodLabel(s.method) + " | " + std::to_string(s.headerSize) + " | " +
                     VersionLabel(s.version));
}

std::unique_ptr<ProgressMeter> ScriptedDesktop::NewProgressMeter() {
  // The meter holds a reference to this desktop, so it must not outlive it.
  return std::make_unique<ScriptedMeter>(*this);
}

std::unique_ptr<WipeMeter> ScriptedDesktop::NewWipeMeter() {
  // Each wipe meter call becomes one record line, such as "wipe bar 3".
  return std::make_unique<ScriptedWipeMeter>(*this);
}

void ScriptedDesktop::RestoreMainWindow() {
  m_record.push_back("restore window");
}

void ScriptedDesktop::ReportFileError(const CFileException& error) {
  // Only the exception's text is recorded.
  m_record.push_back("file error: " + error.GetErrorText());
}

}  // namespace quorvane::test
