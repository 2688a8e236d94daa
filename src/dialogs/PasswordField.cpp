#include "dialogs/PasswordField.h"

#include <QLineEdit>

#include "dialogs/CoreText.h"
#include "dialogs/FieldExchange.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/TextBytes.h"

namespace quorvane {

int PasswordFieldLimit(PasswordKind kind) {
  return static_cast<int>(kind == PasswordKind::Strong ? kMaxPassphraseBytes : kMaxPasswordLength);
}

bool TakePasswordField(QWidget* dialog, QLineEdit* field, PasswordKind kind, SecretBuffer& into) {
  into = PasswordBytes(field->text());
  if (kind == PasswordKind::Classic) return CheckLength(dialog, field, PasswordFieldLimit(kind));
  const std::optional<std::string> refusal = TypedPasswordRefusal(into.view(), kind);
  if (!refusal) return true;
  ShowMessage(dialog, CoreText(*refusal), MessageIcon::Exclamation);
  field->setFocus(Qt::OtherFocusReason);
  field->selectAll();
  return false;
}

}  // namespace quorvane
