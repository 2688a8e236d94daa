#pragma once

#include <QDialog>

#include "platform/Secret.h"

class QLineEdit;

namespace quorvane {

// "Enter Encryption Password": the password twice, masked, at most 32 characters each. OK
// closes only when both entries are present, equal byte for byte, and a crypt can carry the
// password. Once accepted the fields are emptied; TakePassword hands the password over and
// clears the members, and the fields are cleared on every other way out too.
class CEncryptPasswordDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CEncryptPasswordDlg(QWidget* parent = nullptr);
  ~CEncryptPasswordDlg() override;

  // Shows why the password is asked for, in a wrapped line under the fields; the dialog grows
  // to hold it.
  void ShowReason(const QString& reason);

  // The password taken in on OK; the members are empty afterwards.
  SecretBuffer TakePassword();

  SecretBuffer m_strConfirm;
  SecretBuffer m_strPassword;

 protected:
  void accept() override;  // OK

 private:
  bool TakeFieldsIn();

  QLineEdit* m_passwordEdit;
  QLineEdit* m_confirmEdit;
};

}  // namespace quorvane
