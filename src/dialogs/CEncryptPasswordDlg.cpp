/*
 * Lays out the encryption password dialog from its template in dialog units, and moves the
 * confirmation rows down when a Strong crypt adds the strength meter. The meter estimates the
 * first field's bytes again on every change. On OK the two entries are compared as typed, then
 * taken in with their length checks, then held against what a crypt of the kind can carry, and for
 * a Strong crypt weighed for strength. The fields are emptied and the dialog accepted only when
 * every step passes. ShowReason and NameCrypt both grow m_height, so each new row lands under the
 * one before it.
 */
#include "dialogs/CEncryptPasswordDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <utility>

#include "dialogs/CoreText.h"
#include "dialogs/FieldExchange.h"
#include "dialogs/HelpWindow.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/PasswordField.h"
#include "dialogs/TextBytes.h"
#include "dialogs/TextFit.h"
#include "dialogs/Widgets.h"
#include "ops/PassphraseStrength.h"

namespace quorvane {

namespace {

// The rows the strength meter takes under the password field, in dialog units.
constexpr int kMeterRows = 16;
// The strength at which the bar is full, in bits (about 10^15 guesses).
constexpr double kFullBarBits = 50;

}  // namespace

CEncryptPasswordDlg::CEncryptPasswordDlg(QWidget* parent, PasswordKind kind)
    : QDialog(parent), m_kind(kind) {
  const bool strong = kind == PasswordKind::Strong;
  // The confirmation moves down by the meter's rows.
  const int shift = strong ? kMeterRows : 0;
  // With the meter the height becomes 94 instead of 78, and everything from the confirmation label
  // down sits 16 units lower.
  m_height = 78 + shift;
  const DialogUnits units(font());
  SetUpDialog(this, units, 215, m_height, tr("Enter Encryption Password"));

  auto* ok = AddButton(this, units, "IDOK", tr("OK"), 180, 5, 31, 14);
  auto* cancel = AddButton(this, units, "IDCANCEL", tr("Cancel"), 180, 25, 31, 14);
  QLabel* passwordLabel =
      AddLabel(this, units, "passwordLabel", tr("Enter the password to use to encrypt the file:"),
               5, 5, 141, 8);
  m_passwordEdit = AddEdit(this, units, "edit1015", 5, 25, 140, 14);
  QLabel* limitLabel =
      strong ? AddLabel(this, units, "limitLabel",
                        tr("(1024 Bytes Maximum; Several Words Are Best)"), 5, 15, 170, 8)
             : AddLabel(this, units, "limitLabel", tr("(32 Characters Maximum)"), 5, 15, 80, 8);
  QLabel* confirmLabel = AddLabel(this, units, "confirmLabel",
                                  tr("Type the password again to confirm:"), 5, 45 + shift, 115, 8);
  m_confirmEdit = AddEdit(this, units, "edit1016", 5, 55 + shift, 140, 14);
  SetTabOrder({ok, cancel, m_passwordEdit, m_confirmEdit});
  LabelField(passwordLabel, m_passwordEdit);
  LabelField(confirmLabel, m_confirmEdit);
  // The limit note does not label the field, so a screen reader gets it as the field's description
  // instead.
  m_passwordEdit->setAccessibleDescription(limitLabel->text());

  for (QLineEdit* edit : {m_passwordEdit, m_confirmEdit}) {
    edit->setEchoMode(QLineEdit::Password);
    PutText(edit, QString(), PasswordFieldLimit(kind));
  }
  if (strong) AddStrengthMeter();
  FitDialogToTexts(this, units);
  // OK stays the default, so Return in either field presses it; typing lands in the password.
  AddHelpKey(this, QStringLiteral("encrypt-password"));
  ok->setDefault(true);
  m_passwordEdit->setFocus(Qt::OtherFocusReason);
  connect(ok, &QPushButton::clicked, this, &CEncryptPasswordDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &CEncryptPasswordDlg::reject);
}

void CEncryptPasswordDlg::AddStrengthMeter() {
  const DialogUnits units(font());
  m_strengthBar = new QProgressBar(this);
  // The bar at row 41 and its verdict at row 48 fill the 16 rows by which the constructor moved
  // the confirmation down.
  Place(m_strengthBar, units, "strengthBar", 5, 41, 140, 5);
  m_strengthBar->setRange(0, 100);
  m_strengthBar->setTextVisible(false);
  m_strengthLabel = AddLabel(this, units, "strengthLabel", QString(), 5, 48, 205, 8);
  m_strengthBar->setAccessibleName(tr("Passphrase strength"));
  connect(m_passwordEdit, &QLineEdit::textChanged, this, &CEncryptPasswordDlg::ShowStrength);
  // Run once here so the verdict for the empty field shows before anything is typed.
  ShowStrength();
}

void CEncryptPasswordDlg::ShowStrength() {
  const PassphraseStrength strength =
      EstimateStrength(PasswordBytes(m_passwordEdit->text()).view());
  // The bits are capped at 50 before being scaled to 0..100: 25 bits give 50, and 60 bits give
  // 100.
  m_strengthBar->setValue(
      static_cast<int>(std::min(strength.bits, kFullBarBits) * 100 / kFullBarBits));
  QString verdict = CoreText(strength.verdict);
  if (!strength.weakness.empty()) {
    verdict = tr("%1: %2").arg(verdict, CoreText(strength.weakness));
  }
  m_strengthLabel->setText(verdict);
  m_strengthBar->setAccessibleDescription(verdict);
}

void CEncryptPasswordDlg::ShowReason(const QString& reason) {
  const DialogUnits units(font());
  // The reason starts two units above the current bottom and takes 24 of the 26 rows added. In a
  // Strong dialog (94) it sits at 92 and the height becomes 120.
  const int top = m_height - 2;
  m_height += 26;
  setFixedSize(width(), units.Y(m_height));  // as wide as the texts made it
  AddWrappedLabel(this, units, "reasonLabel", reason, 5, top, 205, 24);
  FitDialogToTexts(this, units);
}

void CEncryptPasswordDlg::NameCrypt(const QString& cryptPath) {
  // The crypt line goes at the current bottom, and the 12 units added make the next row start
  // below it.
  AddCryptLine(this, m_height, cryptPath);
  m_height += 12;
}

CEncryptPasswordDlg::~CEncryptPasswordDlg() {
  ClearPasswordField(m_passwordEdit);
  ClearPasswordField(m_confirmEdit);
}

SecretBuffer CEncryptPasswordDlg::TakePassword() {
  // Only the password is handed out; the confirmation is dropped here as well.
  m_strConfirm.clear();
  return std::exchange(m_strPassword, SecretBuffer(0));
}

bool CEncryptPasswordDlg::TakeFieldsIn() {
  // The confirmation is taken in first, and && stops at the first refusal, so a refused
  // confirmation leaves the password field unchecked.
  return TakePasswordField(this, m_confirmEdit, m_kind, m_strConfirm) &&
         TakePasswordField(this, m_passwordEdit, m_kind, m_strPassword);
}

bool CEncryptPasswordDlg::StrengthAccepted() {
  if (m_kind != PasswordKind::Strong) return true;
  // Weighs m_strPassword as it was taken in, not the field's text that the meter used.
  const PassphraseStrength strength = EstimateStrength(m_strPassword.view());
  if (!strength.weak) return true;
  return AskYesNo(
      this, tr("This passphrase is weak: %1\nUse it anyway?").arg(CoreText(strength.weakness)));
}

void CEncryptPasswordDlg::accept() {
  // The entries as typed, for the check that both are there and agree; whether a crypt can carry
  // them is told after it, once.
  m_strConfirm = PasswordBytes(m_confirmEdit->text());
  m_strPassword = PasswordBytes(m_passwordEdit->text());
  // This runs on the raw texts before any length check, so two different entries are reported as a
  // mismatch and not as a length refusal on one of them.
  if (auto refusal = PasswordPairRefusal(m_strPassword.view(), m_strConfirm.view())) {
    ShowMessage(this, CoreText(*refusal), MessageIcon::Exclamation);
    return;
  }
  if (!TakeFieldsIn()) return;
  // A password the crypt's header cannot hold is refused here, where another can be typed.
  if (auto refusal = NewPasswordRefusal(m_strPassword.view(), m_kind)) {
    ShowMessage(this, CoreText(*refusal), MessageIcon::Exclamation);
    m_passwordEdit->setFocus(Qt::OtherFocusReason);
    m_passwordEdit->selectAll();
    return;
  }
  // No keeps the dialog open with both entries as typed.
  if (!StrengthAccepted()) return;
  ClearPasswordField(m_passwordEdit);
  ClearPasswordField(m_confirmEdit);
  QDialog::accept();
}

}  // namespace quorvane
