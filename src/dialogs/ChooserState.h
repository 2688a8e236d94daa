#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace quorvane {

// Qt's file chooser saves its history, last folder and view into the "FileDialog" group of the
// QtProject settings shared by every Qt program of the user (~/.config/QtProject.conf). While
// an object of this class lives, that group may change; when it goes, the group is put back as
// it was (and a file that did not exist is removed again), so the names this program's users
// chose are not left behind, and other programs keep their own chooser state.
class ChooserStateKeeper {
 public:
  ChooserStateKeeper();
  ~ChooserStateKeeper();
  ChooserStateKeeper(const ChooserStateKeeper&) = delete;
  ChooserStateKeeper& operator=(const ChooserStateKeeper&) = delete;

 private:
  bool m_fileExisted = false;
  std::vector<std::pair<QString, QVariant>> m_group;
};

}  // namespace quorvane
