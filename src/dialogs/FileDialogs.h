#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

class QWidget;

namespace quorvane {

// What a Browse button asks of the platform's file dialog.
struct FileRequest {
  enum class Kind {
    Open,    // the chosen file must exist
    Save,    // asks before replacing a file that exists
    Folder,  // a folder that exists
  };
  Kind kind = Kind::Open;
  QString title;
  QStringList filters;  // name filters, the first one selected
  QString initialName;  // empty for none

  bool operator==(const FileRequest&) const = default;
};

// The file dialogs the dialogs open. The program uses PlatformFileDialogs(); tests put a
// scripted one in its place.
class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // The chosen file's full path, or nullopt when the user cancelled.
  virtual std::optional<QString> Choose(QWidget* owner, const FileRequest& request) = 0;
};

// The dialogs of QFileDialog: the desktop's own chooser where the platform theme provides one
// (the portal, GTK or KDE), else Qt's own. The chooser's saved state is kept out of the
// user's QtProject settings.
FileDialogs& PlatformFileDialogs();

// Set to a value other than 0, this variable asks for Qt's own chooser (the tests drive it).
inline constexpr char kQtFileDialogVariable[] = "QUORVANE_QT_FILE_DIALOG";

// Qt's own chooser is used on the platforms without a desktop (offscreen, minimal) and when
// the variable asks for it.
bool QtOwnFileDialogWanted(const QString& platformName, const QByteArray& variable);

// The filter lists: all files alone, and crypt files first, then all files. The crypt pattern
// matches ".crp" in any case.
QStringList AllFilesFilters();
QStringList CryptFilesFilters();

// The filters, each followed by its pattern with every letter matching either case
// ("Crypt Files (*.crp)" becomes "Crypt Files (*.crp) (*.[cC][rR][pP])"): a chooser matches the
// last pattern, also one whose filters are case-sensitive, and with its details hidden Qt's own
// shows the filter as it was.
QStringList CaseFreeFilters(const QStringList& filters);

// The initial name the encryption dialog offers for the crypt: none for an empty source, else
// the source's default crypt name (the extension of its file name replaced by ".crp").
std::string InitialCryptName(const std::string& source);

}  // namespace quorvane
