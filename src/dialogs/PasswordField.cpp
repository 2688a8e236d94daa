#include "dialogs/PasswordField.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

#include "dialogs/CoreText.h"
#include "dialogs/FieldExchange.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/TextBytes.h"
#include "dialogs/Widgets.h"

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

QLabel* AddCryptLine(QWidget* dialog, int top, const QString& cryptPath) {
  const DialogUnits units(dialog->font());
  dialog->setFixedSize(dialog->width(), units.Y(top + 12));
  const QString text =
      QCoreApplication::translate("quorvane::PasswordField", "Crypt: %1").arg(cryptPath);
  auto* line = new QLabel(dialog);
  Place(line, units, "cryptLabel", 5, top, 0, 8);
  line->resize(dialog->width() - 2 * units.X(5), line->height());
  line->setMaximumWidth(line->width());  // a long path is shortened, never widens the dialog
  line->setText(line->fontMetrics().elidedText(text, Qt::ElideMiddle, line->width()));
  line->setToolTip(text);
  line->setAccessibleName(text);
  return line;
}

}  // namespace quorvane
