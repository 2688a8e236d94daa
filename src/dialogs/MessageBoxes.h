#pragma once

#include <QMessageBox>
#include <QString>

#include "platform/Notices.h"
#include "platform/QuorvaneVersion.h"

class QWidget;

namespace quorvane {

// The caption of every message box: the name with major and minor version.
inline constexpr const char* kApplicationTitle = kNameAndVersion;

// A modal message box with the OK button only, owned by owner.
void ShowMessage(QWidget* owner, const QString& text, MessageIcon icon);

// A modal box with the exclamation icon and OK (the default) and Cancel; true for OK. Esc and
// the close box answer Cancel.
bool AskOkCancel(QWidget* owner, const QString& text);

// A modal box with the question icon and Yes and No (the default); true for Yes. Esc and the
// close box answer No.
bool AskYesNo(QWidget* owner, const QString& text);

// A modal box with the question icon and Yes, No (the default) and Cancel; the button chosen.
// Esc and the close box answer Cancel.
QMessageBox::StandardButton AskYesNoCancel(QWidget* owner, const QString& text);

// The refusal of a text longer than its field allows.
void RefuseTooLong(QWidget* owner, int maxCharacters);

}  // namespace quorvane
