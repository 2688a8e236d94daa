#pragma once

#include <QSet>
#include <QString>

namespace quorvane {

// Keeps the names a file chooser saw out of the desktop's lists of recent files: a file chosen
// for encryption is often wiped right after, and its name must not stay behind.
//
// GTK's chooser, which the GTK platform theme runs inside this process, adds the file chosen to
// $XDG_DATA_HOME/recently-used.xbel a moment after it closes: once GTK has added it, it is taken
// out again through GTK's own list (so GTK does not write it back later), unless the list held
// it before the chooser opened. KDE's adds a .desktop file to $XDG_DATA_HOME/RecentDocuments:
// those that appeared while an object of this class lived are removed when it goes. The user's
// other entries are left as they were.
class RecentFilesKeeper {
 public:
  RecentFilesKeeper();
  ~RecentFilesKeeper();
  RecentFilesKeeper(const RecentFilesKeeper&) = delete;
  RecentFilesKeeper& operator=(const RecentFilesKeeper&) = delete;

  // The file the chooser gave back.
  void Chosen(const QString& path);

 private:
  QString m_documents;         // KDE's folder of recent documents
  QSet<QString> m_kdeEntries;  // the entries it held before
  QSet<QString> m_gtkEntries;  // the addresses GTK's list held before
};

}  // namespace quorvane
