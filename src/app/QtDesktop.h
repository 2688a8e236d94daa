#pragma once

#include <QPointer>
#include <QWidget>

#include "dialogs/FileDialogs.h"
#include "ops/Desktop.h"

namespace quorvane {

// The desktop of the window program: every prompt is one of the program's dialogs, every
// message a message box owned by the main window, and the meters are windows over it.
class QtDesktop : public Desktop {
 public:
  explicit QtDesktop(QWidget* mainWindow);
  // For tests: the file dialogs of the Browse buttons and the Statistics command.
  QtDesktop(QWidget* mainWindow, FileDialogs& fileDialogs);

  void Message(const std::string& text, MessageIcon icon) override;
  bool ConfirmTrashed(const std::string& warning) override;
  RestorePlace AskRecordedPlace(const std::string& recordedPath) override;
  void ContentsRestored(const std::string& name, RestoredKind kind) override;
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
  bool EditOptions(AppOptions& options) override;
  bool ConfirmReplace(const std::string& existingName) override;
  bool ConfirmCostlyCrypt(std::uint64_t seconds, std::uint64_t memoryMiB) override;
  void ShowStatistics(const CryptStatistics& statistics) override;
  std::unique_ptr<ProgressMeter> NewProgressMeter() override;
  std::unique_ptr<WipeMeter> NewWipeMeter() override;
  void RestoreMainWindow() override;
  void ReportFileError(const CFileException& error) override;

 private:
  // An open dialog for one crypt, under the title; the name's bytes, nullopt on Cancel.
  std::optional<std::string> ChooseCrypt(const QString& title);
  QWidget* MainWindow() const { return m_mainWindow.data(); }

  QPointer<QWidget> m_mainWindow;
  FileDialogs& m_fileDialogs;
  // What the decryption running now restored, for its completion message to name.
  std::string m_restored;
  RestoredKind m_restoredKind = RestoredKind::File;
};

}  // namespace quorvane
