#pragma once

#include "ops/PasswordCheck.h"
#include "platform/Secret.h"

class QLabel;
class QLineEdit;
class QString;
class QWidget;

namespace quorvane {

// What the password dialogs share about their fields for a crypt of a kind.

// The field limit in characters typed: 32 for a classic crypt; for a Strong crypt its byte
// limit, which a text of more characters can never keep.
int PasswordFieldLimit(PasswordKind kind);

// Takes a password field in as the operations take it (its UTF-8 bytes) into `into`; false,
// after the refusal, with the focus on the field and its text selected, when it is longer than
// a crypt of the kind takes ("Please enter no more than 32 characters.", or the byte limit's
// refusal).
bool TakePasswordField(QWidget* dialog, QLineEdit* field, PasswordKind kind, SecretBuffer& into);

// Grows a password dialog by a row at its foot (top, in dialog units: the height it had) that
// names the crypt the password is for: "Crypt: <path>", shortened in the middle when the path is
// longer than the row, whole in its tooltip and for screen readers.
QLabel* AddCryptLine(QWidget* dialog, int top, const QString& cryptPath);

}  // namespace quorvane
