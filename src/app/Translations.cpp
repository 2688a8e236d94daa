/*
 * Installs up to two translators on the application: the program's own from its resources, then
 * Qt's base translation. Qt's is tried only after the program's own was installed, and its absence
 * does not change the result.
 */
#include "app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace quorvane {

bool InstallTranslations(const QLocale& locale) {
  // Parented to the application object so that it lives as long as the application; it is deleted
  // here when loading or installing fails.
  auto* own = new QTranslator(QCoreApplication::instance());
  const bool installed = own->load(locale, QStringLiteral("quorvane"), QStringLiteral("_"),
                                   QStringLiteral(":/quorvane/i18n")) &&
                         QCoreApplication::installTranslator(own);
  if (!installed) {
    delete own;
    return false;
  }
  // Qt's own texts (Yes, No, the file chooser) in the same language, where installed.
  auto* qt = new QTranslator(QCoreApplication::instance());
  // A missing Qt translation is only deleted; the program's texts stay translated.
  if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(qt);
  else
    delete qt;
  return true;
}

}  // namespace quorvane
