/*
 * Lays out the decryption password dialog in dialog units and caps its masked field by the crypt
 * kind. On OK the field's text is moved into m_strPassword and the field is cleared. TakePassword
 * then hands that buffer to the caller and leaves an empty one in the member.
 */
#include "dialogs/CDecryptPasswordDlg.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

#include "dialogs/FieldExchange.h"
#include "dialogs/HelpWindow.h"
#include "dialogs/PasswordField.h"
#include "dialogs/TextFit.h"
#include "dialogs/Widgets.h"

namespace quorvane {

CDecryptPasswordDlg::CDecryptPasswordDlg(QWidget* parent, PasswordKind kind)
    : QDialog(parent), m_kind(kind) {
  const DialogUnits units(font());
  SetUpDialog(this, units, 215, 43, tr("Enter Decryption Password"));

  auto* ok = AddButton(this, units, "IDOK", tr("OK"), 180, 5, 31, 14);
  auto* cancel = AddButton(this, units, "IDCANCEL", tr("Cancel"), 180, 20, 31, 14);
  QLabel* passwordLabel =
      AddLabel(this, units, "passwordLabel", tr("Enter the password required to decrypt the file:"),
               5, 5, 151, 8);
  m_passwordEdit = AddEdit(this, units, "edit1022", 5, 15, 140, 14);
  // The tab order starts at the buttons, as the template has it; the focus set below still sends
  // typing to the field.
  SetTabOrder({ok, cancel, m_passwordEdit});
  LabelField(passwordLabel, m_passwordEdit);
  FitDialogToTexts(this, units);

  m_passwordEdit->setEchoMode(QLineEdit::Password);
  PutText(m_passwordEdit, QString(), PasswordFieldLimit(kind));
  // OK stays the default, so Return in the field presses it; typing lands in the field.
  AddHelpKey(this, QStringLiteral("decrypt-password"));
  ok->setDefault(true);
  m_passwordEdit->setFocus(Qt::OtherFocusReason);
  connect(ok, &QPushButton::clicked, this, &CDecryptPasswordDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &CDecryptPasswordDlg::reject);
}

CDecryptPasswordDlg::~CDecryptPasswordDlg() {
  ClearPasswordField(m_passwordEdit);
}

void CDecryptPasswordDlg::NameCrypt(const QString& cryptPath, bool upgrade) {
  // Row 43 is the bottom of this dialog's template, so the crypt line goes under everything else.
  AddCryptLine(this, 43, cryptPath);
  if (upgrade) setWindowTitle(tr("Current password of %1").arg(QFileInfo(cryptPath).fileName()));
}

SecretBuffer CDecryptPasswordDlg::TakePassword() {
  return std::exchange(m_strPassword, SecretBuffer(0));
}

void CDecryptPasswordDlg::accept() {
  // A refusal returns before the clear, which keeps the dialog open with the text still in the
  // field.
  if (!TakePasswordField(this, m_passwordEdit, m_kind, m_strPassword)) return;
  ClearPasswordField(m_passwordEdit);
  QDialog::accept();
}

}  // namespace quorvane
