/*
 * Tests the encryption and decryption password dialogs: edits that are masked and take at most 32
 * characters, the focus and tab order, the checks that OK makes on the two encryption entries,
 * Return acting as the default OK, and what is left in the fields and members after OK and
 * TakePassword. Modal runs go through ModalScript; a refused OK shows a message step, after which
 * another step acts on the same dialog.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "GuiTest.h"
#include "dialogs/CDecryptPasswordDlg.h"
#include "dialogs/CEncryptPasswordDlg.h"

namespace quorvane::test {
namespace {

const QString kEncryptTitle = QStringLiteral("Enter Encryption Password");
const QString kDecryptTitle = QStringLiteral("Enter Decryption Password");

using PasswordDialogs = GuiTest;

TEST_F(PasswordDialogs, OpenEmptyMaskedAndLimitedWithTheCaretInThePasswordAndOkAsDefault) {
  CEncryptPasswordDlg encrypt;
  CDecryptPasswordDlg decrypt;
  struct Case {
    QDialog* dialog;
    QString title;
    std::vector<std::string> tabs;
  };
  // The first two tab entries are always OK and Cancel, so tabs[2] is the field that takes the
  // focus, and it and the entries after it are the password edits checked below.
  for (const Case& c : {Case{&encrypt, kEncryptTitle, {"IDOK", "IDCANCEL", "edit1015", "edit1016"}},
                        Case{&decrypt, kDecryptTitle, {"IDOK", "IDCANCEL", "edit1022"}}}) {
    SCOPED_TRACE(c.title.toStdString());
    c.dialog->show();
    EXPECT_EQ(c.dialog->windowTitle(), c.title);
    EXPECT_EQ(c.dialog->focusWidget(), Child<QWidget>(c.dialog, c.tabs[2].c_str()));
    EXPECT_TRUE(Child<QPushButton>(c.dialog, "IDOK")->isDefault());
    EXPECT_EQ(TabChain(Child<QWidget>(c.dialog, "IDOK")), c.tabs);
    for (std::size_t i = 2; i < c.tabs.size(); ++i) {
      auto* edit = Child<QLineEdit>(c.dialog, c.tabs[i].c_str());
      EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
      EXPECT_EQ(edit->maxLength(), 32);
      EXPECT_TRUE(edit->text().isEmpty());
      // Thirty-three keys are typed so that the 32-character limit is shown to drop the last one.
      QTest::keyClicks(edit, QString(33, QChar('k')));
      EXPECT_EQ(edit->text().size(), 32) << "a 33rd character was typed";
    }
    c.dialog->hide();
  }
  // The labels are checked after the loop on the same dialog objects, which stay alive for the
  // whole test.
  EXPECT_EQ(Child<QLabel>(&encrypt, "limitLabel")->text(), "(32 Characters Maximum)");
  EXPECT_EQ(Child<QLabel>(&encrypt, "passwordLabel")->text(),
            "Enter the password to use to encrypt the file:");
  EXPECT_EQ(Child<QLabel>(&encrypt, "confirmLabel")->text(), "Type the password again to confirm:");
  EXPECT_EQ(Child<QLabel>(&decrypt, "passwordLabel")->text(),
            "Enter the password required to decrypt the file:");
}

TEST_F(PasswordDialogs, EncryptionOkWantsTwoEqualEntries) {
  struct Case {
    QString password, confirm;
    const char* refusal;  // nullptr: accepted
  };
  // Exactly 32 characters, the longest password the fields take; the last case shows it is
  // accepted.
  const QString full(32, QChar('P'));
  // Either field left empty gives the missing-password warning, even when the other one is filled;
  // with both filled, the comparison is exact, so a change of case or a trailing space counts as a
  // mismatch.
  const Case cases[] = {
      {"", "", "You Must Type A Password."},
      {"secret", "", "You Must Type A Password."},
      {"", "secret", "You Must Type A Password."},
      {"Secret", "secret", "Passwords Do Not Match."},
      {"secret", "secret ", "Passwords Do Not Match."},
      {full, full, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.password.toStdString() + " / " + c.confirm.toStdString());
    CEncryptPasswordDlg dialog;
    ModalScript script;
    script.Dialog(kEncryptTitle, [&](QWidget* w) {
      TypeInto(w, "edit1015", c.password);
      TypeInto(w, "edit1016", c.confirm);
      Click(w, "IDOK");
    });
    // A refusal keeps the dialog open, so a Message step and a second Dialog step are added; the
    // second step inspects the fields and ends the dialog with Cancel.
    if (c.refusal) {
      script.Message().Dialog(kEncryptTitle, [&](QWidget* w) {
        // Nothing typed is cleared by a refusal.
        EXPECT_EQ(Child<QLineEdit>(w, "edit1015")->text(), c.password);
        EXPECT_EQ(Child<QLineEdit>(w, "edit1016")->text(), c.confirm);
        Click(w, "IDCANCEL");
      });
    }
    script.Start();
    const int result = dialog.exec();
    if (c.refusal) {
      EXPECT_EQ(result, QDialog::Rejected);
      EXPECT_EQ(script.Messages(), std::vector<std::string>{std::string("warning: ") + c.refusal});
    } else {
      EXPECT_EQ(result, QDialog::Accepted);
      EXPECT_TRUE(script.Messages().empty());
      // view() gives the stored bytes, compared with the 32 characters as a std::string.
      EXPECT_EQ(dialog.m_strPassword.view(), full.toStdString());
      EXPECT_EQ(dialog.m_strConfirm.view(), full.toStdString());
    }
  }
}

TEST_F(PasswordDialogs, EnterAtOpeningPressesOk) {
  CEncryptPasswordDlg dialog;
  ModalScript script;
  // Return with nothing typed still presses OK, because OK is the default button; this gives the
  // warning, and the Return after typing accepts.
  script.Dialog(kEncryptTitle, [](QWidget* w) { PressKey(w, Qt::Key_Return); })
      .Message()
      .Dialog(kEncryptTitle, [](QWidget* w) {
        TypeInto(w, "edit1015", "abc");
        TypeInto(w, "edit1016", "abc");
        PressKey(w, Qt::Key_Return);
      });
  script.Start();
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(script.Messages(), std::vector<std::string>{"warning: You Must Type A Password."});
  EXPECT_EQ(dialog.m_strPassword.view(), "abc");
}

// A person types at once, wherever the caret is, moves on with Tab and ends with Return.
TEST_F(PasswordDialogs, APasswordTypedAtOnceLandsInTheFieldAndReturnSubmits) {
  // The text goes to whatever widget holds the focus, so nothing reaches the field unless the
  // focus is already there at opening; ASSERT_NE returns only from this lambda.
  const auto typeAtCaret = [](QWidget* w, const QString& text) {
    ASSERT_NE(w->focusWidget(), nullptr);
    QTest::keyClicks(w->focusWidget(), text);
  };
  CEncryptPasswordDlg encrypt;
  ModalScript encryptScript;
  encryptScript.Dialog(kEncryptTitle, [&](QWidget* w) {
    typeAtCaret(w, "abc");
    PressKey(w->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(w->focusWidget()->objectName(), "edit1016");
    typeAtCaret(w, "abc");
    PressKey(w->focusWidget(), Qt::Key_Return);
  });
  encryptScript.Start();
  EXPECT_EQ(encrypt.exec(), QDialog::Accepted);
  EXPECT_TRUE(encryptScript.Messages().empty());
  EXPECT_EQ(encrypt.m_strPassword.view(), "abc");
  EXPECT_EQ(encrypt.m_strConfirm.view(), "abc");

  CDecryptPasswordDlg decrypt;
  ModalScript decryptScript;
  decryptScript.Dialog(kDecryptTitle, [&](QWidget* w) {
    typeAtCaret(w, "xyz");
    PressKey(w->focusWidget(), Qt::Key_Return);
  });
  decryptScript.Start();
  EXPECT_EQ(decrypt.exec(), QDialog::Accepted);
  EXPECT_EQ(decrypt.m_strPassword.view(), "xyz");
}

TEST_F(PasswordDialogs, DecryptionAcceptsAnythingAsTyped) {
  for (const QString& typed : {QString(), QStringLiteral("caf\u00e9 \u20ac")}) {
    CDecryptPasswordDlg dialog;
    ModalScript script;
    script.Dialog(kDecryptTitle, [&](QWidget* w) {
      TypeInto(w, "edit1022", typed);
      Click(w, "IDOK");
    });
    script.Start();
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(script.Messages().empty());
    // The password is kept as the UTF-8 bytes of what was typed; the empty case shows that
    // decryption takes an empty password without a warning.
    EXPECT_EQ(dialog.m_strPassword.view(), typed.toUtf8().toStdString());
  }
}

// Once read, the password is in the returned buffer only: the fields are emptied on OK and the
// members by TakePassword.
TEST_F(PasswordDialogs, FieldsAndMembersAreClearedOnceRead) {
  CEncryptPasswordDlg encrypt;
  ModalScript encryptScript;
  encryptScript.Dialog(kEncryptTitle, [](QWidget* w) {
    TypeInto(w, "edit1015", "s3cret");
    TypeInto(w, "edit1016", "s3cret");
    Click(w, "IDOK");
  });
  encryptScript.Start();
  ASSERT_EQ(encrypt.exec(), QDialog::Accepted);
  // The fields are empty already once exec() has returned Accepted, before TakePassword is called.
  EXPECT_TRUE(Child<QLineEdit>(&encrypt, "edit1015")->text().isEmpty());
  EXPECT_TRUE(Child<QLineEdit>(&encrypt, "edit1016")->text().isEmpty());
  const SecretBuffer encryptPassword = encrypt.TakePassword();
  EXPECT_EQ(encryptPassword.view(), "s3cret");
  // TakePassword empties m_strConfirm as well as m_strPassword.
  EXPECT_TRUE(encrypt.m_strPassword.empty());
  EXPECT_TRUE(encrypt.m_strConfirm.empty());

  CDecryptPasswordDlg decrypt;
  ModalScript decryptScript;
  decryptScript.Dialog(kDecryptTitle, [](QWidget* w) {
    TypeInto(w, "edit1022", "s3cret");
    Click(w, "IDOK");
  });
  decryptScript.Start();
  ASSERT_EQ(decrypt.exec(), QDialog::Accepted);
  EXPECT_TRUE(Child<QLineEdit>(&decrypt, "edit1022")->text().isEmpty());
  const SecretBuffer decryptPassword = decrypt.TakePassword();
  EXPECT_EQ(decryptPassword.view(), "s3cret");
  EXPECT_TRUE(decrypt.m_strPassword.empty());
}

}  // namespace
}  // namespace quorvane::test
