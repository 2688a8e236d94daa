#pragma once

#include <QDialog>

#include "ops/PasswordCheck.h"
#include "platform/Secret.h"

class QLineEdit;

namespace quorvane {

// "Enter Decryption Password": one masked field of at most 32 characters for a classic crypt (up
// to 1024 bytes for a Strong one); OK accepts anything that fits, the empty text included. Once
// accepted the field is emptied; TakePassword hands the password over and clears the member, and
// the field is cleared on every other way out too.
class CDecryptPasswordDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CDecryptPasswordDlg(QWidget* parent = nullptr,
                               PasswordKind kind = PasswordKind::Classic);
  ~CDecryptPasswordDlg() override;

  // The password taken in on OK; the member is empty afterwards.
  SecretBuffer TakePassword();

  // Names the crypt under the field; for an upgrade the title asks for its current password.
  void NameCrypt(const QString& cryptPath, bool upgrade);

  SecretBuffer m_strPassword;

 protected:
  void accept() override;  // OK

 private:
  PasswordKind m_kind;
  QLineEdit* m_passwordEdit;
};

}  // namespace quorvane
