/*
 * Wraps a QFileDialog behind the FileDialogs interface, with one shared instance from
 * PlatformFileDialogs. Choose picks Qt's own chooser or the desktop's and turns each filter into
 * one that ignores case. It sets open, save or folder mode and returns the chosen path made
 * absolute, or nothing when the dialog is cancelled or returns no file.
 */
#include "dialogs/FileDialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>

#include "dialogs/ChooserState.h"
#include "dialogs/RecentFiles.h"

#include "format/CryptName.h"

namespace quorvane {
namespace {

class QtFileDialogs : public FileDialogs {
 public:
  std::optional<QString> Choose(QWidget* owner, const FileRequest& request) override {
    // Both keepers are declared before the dialog, so they are destroyed after it and deal with
    // whatever it leaves behind.
    const ChooserStateKeeper keepStateOut;
    RecentFilesKeeper keepRecentFilesOut;
    QFileDialog dialog(owner, request.title);
    if (QtOwnFileDialogWanted(QGuiApplication::platformName(), qgetenv(kQtFileDialogVariable)))
      dialog.setOption(QFileDialog::DontUseNativeDialog);
    // A desktop's chooser may match the patterns case-sensitively, and would miss "a.CRP"; each
    // filter carries its case-free pattern after the one it shows. Qt's own chooser (also where
    // no desktop's is found) shows the filter without that last pattern.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(CaseFreeFilters(request.filters));
    const bool save = request.kind == FileRequest::Kind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A folder request is not Save, so it gets AcceptOpen above; its file mode is then overridden
    // to Directory.
    if (request.kind == FileRequest::Kind::Folder) {
      dialog.setFileMode(QFileDialog::Directory);
      dialog.setOption(QFileDialog::ShowDirsOnly);
    }
    if (!request.initialName.isEmpty()) dialog.selectFile(request.initialName);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    // Saving over a file that exists was confirmed in the chooser; a new name needs no question.
    const QString path = QFileInfo(chosen.front()).absoluteFilePath();
    keepRecentFilesOut.Chosen(path);
    return path;
  }
};

}  // namespace

// Example: "Crypt Files (*.crp)" gives "Crypt Files (*.crp) (*.[cC][rR][pP])". The text inside the
// last parentheses is copied with each cased letter turned into a two-case class, and '*' and '.'
// are kept. A filter without parentheses passes unchanged.
QStringList CaseFreeFilters(const QStringList& filters) {
  QStringList result;
  for (const QString& filter : filters) {
    const qsizetype open = filter.lastIndexOf(u'(');
    const qsizetype close = filter.lastIndexOf(u')');
    if (open < 0 || close < open) {
      result << filter;
      continue;
    }
    QString patterns;
    for (const QChar ch : filter.mid(open + 1, close - open - 1)) {
      if (ch.toLower() != ch.toUpper()) {
        patterns += u'[';
        patterns += ch.toLower();
        patterns += ch.toUpper();
        patterns += u']';
      } else {
        patterns += ch;
      }
    }
    result << filter.left(close + 1) + QStringLiteral(" (") + patterns + u')';
  }
  return result;
}

// The offscreen and minimal platforms always get Qt's own chooser; elsewhere only a set variable
// other than "0" asks for it.
bool QtOwnFileDialogWanted(const QString& platformName, const QByteArray& variable) {
  if (platformName == QLatin1String("offscreen") || platformName == QLatin1String("minimal"))
    return true;
  return !variable.isEmpty() && variable != "0";
}

FileDialogs& PlatformFileDialogs() {
  static QtFileDialogs dialogs;
  return dialogs;
}

QStringList AllFilesFilters() {
  return {QCoreApplication::translate("quorvane::FileDialogs", "All Files (*)")};
}

QStringList CryptFilesFilters() {
  return {QCoreApplication::translate("quorvane::FileDialogs", "Crypt Files (*.crp)"),
          QCoreApplication::translate("quorvane::FileDialogs", "All Files (*)")};
}

// An empty source gives an empty name without calling DefaultCryptName.
std::string InitialCryptName(const std::string& source) {
  if (source.empty()) return {};
  return DefaultCryptName(source);
}

}  // namespace quorvane
