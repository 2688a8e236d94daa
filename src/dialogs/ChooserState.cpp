/*
 * The constructor records whether the QtProject settings file exists and copies every key of the
 * FileDialog group. The destructor drops the group, writes the copies back and syncs, then deletes
 * the file if it was new and has no keys left.
 */
#include "dialogs/ChooserState.h"

#include <QFile>

namespace quorvane {
namespace {

const QString kOrganisation = QStringLiteral("QtProject");
const QString kGroup = QStringLiteral("FileDialog");

}  // namespace

ChooserStateKeeper::ChooserStateKeeper() {
  QSettings settings(QSettings::UserScope, kOrganisation);
  m_fileExisted = QFile::exists(settings.fileName());
  settings.beginGroup(kGroup);
  for (const QString& key : settings.allKeys()) m_group.emplace_back(key, settings.value(key));
}

ChooserStateKeeper::~ChooserStateKeeper() {
  QSettings settings(QSettings::UserScope, kOrganisation);
  settings.remove(kGroup);
  settings.beginGroup(kGroup);
  for (const auto& [key, value] : m_group) settings.setValue(key, value);
  settings.endGroup();
  settings.sync();
  if (!m_fileExisted && settings.allKeys().isEmpty()) QFile::remove(settings.fileName());
}

}  // namespace quorvane
