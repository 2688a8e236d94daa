#include "dialogs/CEncryptPasswordDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

#include "dialogs/CoreText.h"
#include "dialogs/FieldExchange.h"
#include "dialogs/HelpWindow.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/TextBytes.h"
#include "dialogs/Widgets.h"
#include "ops/PasswordCheck.h"

namespace quorvane {

namespace {
constexpr int kPasswordLimit = static_cast<int>(kMaxPasswordLength);
}

CEncryptPasswordDlg::CEncryptPasswordDlg(QWidget* parent) : QDialog(parent) {
  const DialogUnits units(font());
  SetUpDialog(this, units, 215, 78, tr("Enter Encryption Password"));

  auto* ok = AddButton(this, units, "IDOK", tr("OK"), 180, 5, 31, 14);
  auto* cancel = AddButton(this, units, "IDCANCEL", tr("Cancel"), 180, 25, 31, 14);
  QLabel* passwordLabel =
      AddLabel(this, units, "passwordLabel", tr("Enter the password to use to encrypt the file:"),
               5, 5, 141, 8);
  m_passwordEdit = AddEdit(this, units, "edit1015", 5, 25, 140, 14);
  QLabel* limitLabel =
      AddLabel(this, units, "limitLabel", tr("(32 Characters Maximum)"), 5, 15, 80, 8);
  QLabel* confirmLabel = AddLabel(this, units, "confirmLabel",
                                  tr("Type the password again to confirm:"), 5, 45, 115, 8);
  m_confirmEdit = AddEdit(this, units, "edit1016", 5, 55, 140, 14);
  SetTabOrder({ok, cancel, m_passwordEdit, m_confirmEdit});
  LabelField(passwordLabel, m_passwordEdit);
  LabelField(confirmLabel, m_confirmEdit);
  m_passwordEdit->setAccessibleDescription(limitLabel->text());

  for (QLineEdit* edit : {m_passwordEdit, m_confirmEdit}) {
    edit->setEchoMode(QLineEdit::Password);
    PutText(edit, QString(), kPasswordLimit);
  }
  // OK stays the default, so Return in either field presses it; typing lands in the password.
  AddHelpKey(this, QStringLiteral("encrypt-password"));
  ok->setDefault(true);
  m_passwordEdit->setFocus(Qt::OtherFocusReason);
  connect(ok, &QPushButton::clicked, this, &CEncryptPasswordDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &CEncryptPasswordDlg::reject);
}

void CEncryptPasswordDlg::ShowReason(const QString& reason) {
  const DialogUnits units(font());
  SetUpDialog(this, units, 215, 104, windowTitle());
  AddWrappedLabel(this, units, "reasonLabel", reason, 5, 76, 205, 24);
}

CEncryptPasswordDlg::~CEncryptPasswordDlg() {
  ClearPasswordField(m_passwordEdit);
  ClearPasswordField(m_confirmEdit);
}

SecretBuffer CEncryptPasswordDlg::TakePassword() {
  m_strConfirm.clear();
  return std::exchange(m_strPassword, SecretBuffer(0));
}

bool CEncryptPasswordDlg::TakeFieldsIn() {
  m_strConfirm = PasswordBytes(m_confirmEdit->text());
  if (!CheckLength(this, m_confirmEdit, kPasswordLimit)) return false;
  m_strPassword = PasswordBytes(m_passwordEdit->text());
  return CheckLength(this, m_passwordEdit, kPasswordLimit);
}

void CEncryptPasswordDlg::accept() {
  TakeFieldsIn();  // its outcome does not stop the checks below
  if (auto refusal = PasswordPairRefusal(m_strPassword.view(), m_strConfirm.view())) {
    ShowMessage(this, CoreText(*refusal), MessageIcon::Exclamation);
    return;
  }
  if (!TakeFieldsIn()) return;
  // A password the crypt's header cannot hold is refused here, where another can be typed.
  if (auto refusal = NewPasswordRefusal(m_strPassword.view())) {
    ShowMessage(this, CoreText(*refusal), MessageIcon::Exclamation);
    m_passwordEdit->setFocus(Qt::OtherFocusReason);
    m_passwordEdit->selectAll();
    return;
  }
  ClearPasswordField(m_passwordEdit);
  ClearPasswordField(m_confirmEdit);
  QDialog::accept();
}

}  // namespace quorvane
