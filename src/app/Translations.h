#pragma once

#include <QLocale>

namespace quorvane {

// Installs the program's translation for the locale's languages (the first one it has, from
// the resources), and Qt's own for its standard buttons where the system has it. English, the
// language of the texts in the code, needs none. True when a translation of the program's own
// texts was installed.
bool InstallTranslations(const QLocale& locale);

}  // namespace quorvane
