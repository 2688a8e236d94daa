#pragma once

#include <QDialog>

#include "ops/PasswordCheck.h"
#include "platform/Secret.h"

class QLabel;
class QLineEdit;
class QProgressBar;

namespace quorvane {

// "Enter Encryption Password": the password twice, masked. For a classic crypt at most 32
// characters each, as the template says; for a Strong crypt up to 1024 bytes, with a strength
// meter (zxcvbn's estimate as a bar and a short verdict) under the first field, and a question
// before a weak passphrase is used. OK closes only when both entries are present, equal byte for
// byte, and a crypt of the kind can carry the password. Once accepted the fields are emptied;
// TakePassword hands the password over and clears the members, and the fields are cleared on
// every other way out too.
class CEncryptPasswordDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CEncryptPasswordDlg(QWidget* parent = nullptr,
                               PasswordKind kind = PasswordKind::Classic);
  ~CEncryptPasswordDlg() override;

  // Shows why the password is asked for, in a wrapped line under the fields; the dialog grows
  // to hold it.
  void ShowReason(const QString& reason);
  // Names the crypt the password is for, in a row under what is shown so far.
  void NameCrypt(const QString& cryptPath);

  // The password taken in on OK; the members are empty afterwards.
  SecretBuffer TakePassword();

  SecretBuffer m_strConfirm;
  SecretBuffer m_strPassword;

 protected:
  void accept() override;  // OK

 private:
  bool TakeFieldsIn();
  // Adds the strength meter under the password field; it follows the typing.
  void AddStrengthMeter();
  void ShowStrength();
  // True when the passphrase is strong enough, or the user chose to use it all the same.
  bool StrengthAccepted();

  PasswordKind m_kind;
  int m_height;  // the template's height, in dialog units, as laid out so far
  QLineEdit* m_passwordEdit;
  QLineEdit* m_confirmEdit;
  QProgressBar* m_strengthBar = nullptr;
  QLabel* m_strengthLabel = nullptr;
};

}  // namespace quorvane
