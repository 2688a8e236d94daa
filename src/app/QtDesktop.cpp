/*
 * Implements the Desktop interface for the window program by turning each question the operations
 * ask into a modal dialog, message box or file chooser over the main window, and each answer back
 * into core types: names as bytes through NameBytes, passwords as SecretBuffer, and nullopt or
 * false for Cancel. Core texts pass through CoreText before they are shown, and names through
 * NameText and VisibleName. One piece of state crosses calls: ContentsRestored stores what a
 * decryption restored, and the next Message carrying the decryption's completion text appends that
 * name and clears it. Meters come back as owned windows over the main window.
 */
#include "app/QtDesktop.h"

#include "app/CMainFrame.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QLineEdit>

#include "dialogs/CDecryptNamesDlg.h"
#include "dialogs/CDecryptPasswordDlg.h"
#include "dialogs/CEncryptNamesDlg.h"
#include "dialogs/CEncryptPasswordDlg.h"
#include "dialogs/COptionsDlg.h"
#include "dialogs/CProgressDlg.h"
#include "dialogs/CStatsDlg.h"
#include "dialogs/CWipeDlg.h"
#include "dialogs/CoreText.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/TextBytes.h"
#include "format/RestoredName.h"
#include "ops/CommandTexts.h"
#include "platform/HiddenList.h"

namespace quorvane {

QtDesktop::QtDesktop(QWidget* mainWindow) : QtDesktop(mainWindow, PlatformFileDialogs()) {}

// m_fileDialogs is kept as a reference, so the dialogs passed here must outlive this desktop.
QtDesktop::QtDesktop(QWidget* mainWindow, FileDialogs& fileDialogs)
    : m_mainWindow(mainWindow), m_fileDialogs(fileDialogs) {}

void QtDesktop::Message(const std::string& text, MessageIcon icon) {
  // The core's text is converted once; everything appended below is already translated Qt text.
  QString shown = CoreText(text);
  // A decryption's completion says where the file (or folder) went.
  if (text == kDecryptCompletedText && !m_restored.empty()) {
    const QString where =
        m_restoredKind == RestoredKind::Folder
            ? QCoreApplication::translate("quorvane::QtDesktop", "The folder is %1.")
            : QCoreApplication::translate("quorvane::QtDesktop", "The file is %1.");
    // std::exchange hands over the stored name and empties m_restored, so a later completion
    // message with no new ContentsRestored before it names nothing stale.
    shown +=
        QStringLiteral("\n\n") + where.arg(NameText(VisibleName(std::exchange(m_restored, {}))));
  }
  // MainWindow() is null once the window is gone, because m_mainWindow is a QPointer; the box then
  // has no parent.
  ShowMessage(MainWindow(), shown, icon);
}

// Must run before the completion Message of the same decryption, which reads and clears what is
// stored here; a second call before that message replaces the first.
void QtDesktop::ContentsRestored(const std::string& name, RestoredKind kind) {
  m_restored = name;
  m_restoredKind = kind;
}

// True only when the user presses OK.
bool QtDesktop::ConfirmTrashed(const std::string& warning) {
  return AskOkCancel(MainWindow(), CoreText(warning));
}

RestorePlace QtDesktop::AskRecordedPlace(const std::string& recordedPath) {
  const QString text =
      QCoreApplication::translate("quorvane::QtDesktop",
                                  "This crypt restores its file to\n%1\nRestore it there? (No "
                                  "restores it into the crypt's folder.)")
          .arg(NameText(VisibleName(recordedPath)));
  // Yes maps to Recorded and No to CryptFolder; any other result, such as Cancel or closing the
  // box, maps to Cancel.
  switch (AskYesNoCancel(MainWindow(), text)) {
    case QMessageBox::Yes:
      return RestorePlace::Recorded;
    case QMessageBox::No:
      return RestorePlace::CryptFolder;
    default:
      return RestorePlace::Cancel;
  }
}

// The dialog may change the source, so the returned source is the dialog's, not lockedSource.
std::optional<FileNames> QtDesktop::AskEncryptNames(const std::string& lockedSource) {
  CEncryptNamesDlg dialog(MainWindow(), m_fileDialogs);
  dialog.m_strSource = lockedSource;
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return FileNames{dialog.m_strSource, dialog.m_strTarget, dialog.TargetReplaceAgreed()};
}

std::optional<FileNames> QtDesktop::AskDecryptNames(const std::string& lockedSource,
                                                    bool allowNewName) {
  // allowNewName goes to the dialog itself, which decides whether the target can be edited.
  CDecryptNamesDlg dialog(allowNewName, MainWindow(), m_fileDialogs);
  dialog.m_strSource = lockedSource;
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return FileNames{dialog.m_strSource, dialog.m_strTarget, dialog.TargetReplaceAgreed()};
}

std::optional<SecretBuffer> QtDesktop::AskEncryptPassword(PasswordKind kind,
                                                          const std::string& cryptName) {
  CEncryptPasswordDlg dialog(MainWindow(), kind);
  dialog.NameCrypt(NameText(cryptName));
  // On Cancel nothing is returned; on OK the password leaves the dialog through TakePassword as a
  // SecretBuffer.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.TakePassword();
}

std::optional<SecretBuffer> QtDesktop::AskUpgradePassword(const std::string& reason,
                                                          const std::string& cryptName) {
  // An upgrade always asks for a Strong password, whatever the crypt's present kind, and shows the
  // reason above it.
  CEncryptPasswordDlg dialog(MainWindow(), PasswordKind::Strong);
  dialog.NameCrypt(NameText(cryptName));
  dialog.ShowReason(CoreText(reason));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.TakePassword();
}

std::optional<SecretBuffer> QtDesktop::AskDecryptPassword(const PasswordPrompt& prompt) {
  CDecryptPasswordDlg dialog(MainWindow(), prompt.kind);
  // prompt.upgrade goes with the crypt's name so the dialog can word its prompt for an upgrade.
  dialog.NameCrypt(NameText(prompt.cryptName), prompt.upgrade);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.TakePassword();
}

// Shared by the Statistics and Upgrade commands; only the title differs between them.
std::optional<std::string> QtDesktop::ChooseCrypt(const QString& title) {
  FileRequest request;
  request.kind = FileRequest::Kind::Open;
  request.title = title;
  request.filters = CryptFilesFilters();
  const auto chosen = m_fileDialogs.Choose(MainWindow(), request);
  if (!chosen) return std::nullopt;
  // The chosen QString is turned back into the name's bytes, the form the core works with.
  return NameBytes(*chosen);
}

std::optional<std::string> QtDesktop::AskStatisticsFile() {
  return ChooseCrypt(QCoreApplication::translate("quorvane::QtDesktop",
                                                 "Select Encrypted File To Get Statistics For"));
}

std::optional<std::string> QtDesktop::AskFolderToEncrypt() {
  FileRequest request;
  // A folder request sets no filters.
  request.kind = FileRequest::Kind::Folder;
  request.title =
      QCoreApplication::translate("quorvane::QtDesktop", "Select Folder To Be Encrypted");
  const auto chosen = m_fileDialogs.Choose(MainWindow(), request);
  if (!chosen) return std::nullopt;
  return NameBytes(*chosen);
}

std::optional<std::string> QtDesktop::AskUnnamedTarget(const std::string& cryptName) {
  FileRequest request;
  request.kind = FileRequest::Kind::Save;
  request.title = QCoreApplication::translate(
      "quorvane::QtDesktop", "The crypt records no name for its contents: Save Them As");
  request.filters = AllFilesFilters();
  // The crypt's name without its extension, as a start.
  std::string initial = cryptName;
  const std::size_t dot = initial.rfind('.');
  // The dot is cut only when no '/' follows it, so a dot in a folder name stays:
  // "/data/report.crp" gives "/data/report", while "/data/v1.2/crypt" is kept whole.
  if (dot != std::string::npos && initial.find('/', dot) == std::string::npos) initial.resize(dot);
  request.initialName = NameText(initial);
  const auto chosen = m_fileDialogs.Choose(MainWindow(), request);
  if (!chosen) return std::nullopt;
  return NameBytes(*chosen);
}

std::optional<std::string> QtDesktop::AskOtherFolderName(const std::string& takenName) {
  const PathParts taken = SplitPath(takenName);
  bool ok = false;
  const QString typed = QInputDialog::getText(
      MainWindow(), QString::fromUtf8(kApplicationTitle),
      QCoreApplication::translate("quorvane::QtDesktop",
                                  "%1 already exists, and a restored folder never goes into or in "
                                  "place of what stands there.\nName of the restored folder:")
          .arg(NameText(VisibleName(takenName))),
      QLineEdit::Normal, NameText(taken.name), &ok);
  // The empty check comes first, so name.front() below always has a character to read.
  if (!ok || typed.isEmpty()) return std::nullopt;
  const std::string name = NameBytes(typed);
  if (name.front() == '/') return name;
  // A relative name goes into the taken name's folder: taken "/home/u/docs" with "docs2" typed
  // gives "/home/u/docs2"; taken "/docs" with "x" gives "/x", not "//x".
  return (taken.folder == "/" ? std::string() : taken.folder) + "/" + name;
}

bool QtDesktop::EditOptions(AppOptions& options) {
  COptionsDlg dialog(MainWindow());
  dialog.SetOptions(options);
  // On Cancel the caller's options stay untouched; they are replaced only on OK.
  if (dialog.exec() != QDialog::Accepted) return false;
  options = dialog.Options();
  return true;
}

bool QtDesktop::ConfirmReplace(const std::string& existingName) {
  return AskYesNo(MainWindow(),
                  QCoreApplication::translate("quorvane::QtDesktop",
                                              "%1 already exists.\nDo you want to replace it?")
                      .arg(DisplayText(existingName)));
}

bool QtDesktop::ConfirmCostlyCrypt(std::uint64_t seconds, std::uint64_t memoryMiB) {
  // Seconds and MiB fill the question's placeholders as decimal strings, in that order.
  return AskYesNo(MainWindow(),
                  CoreText(FillText(kCostlyCryptQuestion,
                                    {std::to_string(seconds), std::to_string(memoryMiB)})));
}

std::optional<std::string> QtDesktop::AskCryptToUpgrade() {
  return ChooseCrypt(QCoreApplication::translate("quorvane::QtDesktop",
                                                 "Select Encrypted File To Upgrade To Strong"));
}

void QtDesktop::ShowStatistics(const CryptStatistics& statistics) {
  CStatsDlg dialog(MainWindow());
  dialog.SetStatistics(statistics);
  // Modal: returns only once the user closes the statistics.
  dialog.exec();
}

std::unique_ptr<ProgressMeter> QtDesktop::NewProgressMeter() {
  auto meter = std::make_unique<CProgressDlg>(MainWindow());
  // The main window's status bar says which file the run works on.
  if (auto* frame = qobject_cast<CMainFrame*>(MainWindow())) {
    QObject::connect(meter.get(), &CProgressDlg::Begun, frame, &CMainFrame::ShowRunningFile);
  }
  return meter;
}

std::unique_ptr<WipeMeter> QtDesktop::NewWipeMeter() {
  return std::make_unique<CWipeDlg>(MainWindow());
}

void QtDesktop::RestoreMainWindow() {
  // Does nothing once the main window is gone; showNormal undoes a minimized or maximized state
  // before the window is raised and activated.
  if (QWidget* main = MainWindow()) {
    main->showNormal();
    main->raise();
    main->activateWindow();
  }
}

void QtDesktop::ReportFileError(const CFileException& error) {
  // Goes through Message, so file errors appear like any other core message, with the Stop icon.
  Message(error.GetErrorText(), MessageIcon::Stop);
}

}  // namespace quorvane
