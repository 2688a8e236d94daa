// Strong crypts through the window's own dialogs: passphrases far beyond the classic 32
// characters, the question before a weak one, and a window that keeps answering while the key
// is derived.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "GuiTest.h"
#include "app/QtDesktop.h"
#include "dialogs/CDecryptPasswordDlg.h"
#include "dialogs/CEncryptPasswordDlg.h"
#include "dialogs/CProgressDlg.h"
#include "ops/AppState.h"
#include "ops/Commands.h"
#include "support/StrongParameters.h"
#include "support/TempDir.h"

namespace quorvane::test {
namespace {

const QString kEncryptTitle = QStringLiteral("Enter Encryption Password");
const QString kDecryptTitle = QStringLiteral("Enter Decryption Password");
constexpr char kStrongPassphrase[] = "kestrel-quiet-harbour-41";
constexpr char kTooLong[] =
    "warning: Please enter no more than 1024 bytes (a character outside ASCII takes 2 to 4 of "
    "them).";

// Exactly `bytes` bytes of UTF-8: words with umlauts, topped up with ASCII.
std::string PassphraseOfBytes(std::size_t bytes) {
  const std::string words = "Grüße aus Köln über Würzburg nach Zürich, ";
  std::string passphrase;
  for (std::size_t i = 0; passphrase.size() < bytes; ++i) {
    const std::size_t at = i % words.size();
    const auto c = static_cast<unsigned char>(words[at]);
    if (c >= 0x80 && c < 0xC0) continue;          // a second byte comes with its first
    const std::size_t length = c < 0x80 ? 1 : 2;  // ü, ö and ß take two bytes
    if (passphrase.size() + length > bytes) {
      passphrase.push_back('x');
    } else {
      passphrase.append(words, at, length);
    }
  }
  return passphrase;
}

// The derivation's meter, when one is in view.
CProgressDlg* DerivationMeterInView() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* meter = qobject_cast<CProgressDlg*>(window);
    if (!meter || !meter->isVisible()) continue;
    const auto labels = meter->findChildren<QLabel*>();
    if (std::any_of(labels.begin(), labels.end(), [](const QLabel* label) {
          return label->text() == "Deriving the key from your password...";
        })) {
      return meter;
    }
  }
  return nullptr;
}

// Names the crypt in the encryption names dialog, then types the passphrase twice into the
// Strong password dialog and presses OK.
void ScriptStrongEncryption(ModalScript& script, const std::string& crypt,
                            const QString& passphrase) {
  script
      .Dialog("Specify File Names (Encrypting)",
              [crypt](QWidget* w) {
                TypeInto(w, "edit1010", QString::fromStdString(crypt));
                Click(w, "IDOK");
              })
      .Dialog(kEncryptTitle, [passphrase](QWidget* w) {
        EXPECT_EQ(Child<QLineEdit>(w, "edit1015")->maxLength(), 1024);
        TypeInto(w, "edit1015", passphrase);
        TypeInto(w, "edit1016", passphrase);
        Click(w, "IDOK");
      });
}

class StrongDialogs : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    SetNewCryptLimits(strong::Limits{1, 64});
    m_main = std::make_unique<QWidget>();
    m_main->resize(800, 600);
    m_main->show();
    m_app.options.EncryptionMethod = "Strong";
    m_app.options.AlwaysShowStats = 0;
  }
  void TearDown() override { SetNewCryptLimits(std::nullopt); }

  std::unique_ptr<QWidget> m_main;
  ScriptedFileDialogs m_files;
  AppState m_app;
  TempDir m_dir;
};

// Passphrases of 100 characters and of 1024 bytes seal a crypt through the encryption dialog
// and open it through the decryption dialog, which learns from the crypt's header that it takes
// them.
TEST_F(StrongDialogs, LongPassphrasesSealAndOpenAStrongCrypt) {
  const std::string original = m_dir / "letter.txt";
  const std::string crypt = m_dir / "letter.crp";
  const std::string contents = "Dear kestrel,\nthe harbour is quiet.\n";
  const struct {
    const char* what;
    std::string passphrase;
  } cases[] = {
      {"100 characters", std::string("violet kestrel orbits the quiet harbour at dusk, ") +
                             "violet kestrel orbits the quiet harbour at dawn!!"},
      {"1024 bytes", PassphraseOfBytes(1024)},
  };
  QtDesktop desktop(m_main.get(), m_files);
  for (const auto& [what, passphrase] : cases) {
    SCOPED_TRACE(what);
    const QString typed = QString::fromStdString(passphrase);
    ASSERT_EQ(typed.toUtf8().size(), static_cast<qsizetype>(passphrase.size()));
    WriteFileBytes(original, contents);

    ModalScript encrypt;
    ScriptStrongEncryption(encrypt, crypt, typed);
    encrypt.Message();
    encrypt.Start();
    m_app.m_strPendingFile = original;
    EXPECT_EQ(RunCommand(OnFileEncrypt, m_app, desktop), Outcome::Completed);
    EXPECT_EQ(encrypt.Messages(),
              std::vector<std::string>{"information: Encryption Process Completed."});
    ASSERT_TRUE(FileExists(crypt));
    std::remove(original.c_str());

    ModalScript decrypt;
    decrypt
        .Dialog(kDecryptTitle,
                [&](QWidget* w) {
                  EXPECT_EQ(Child<QLineEdit>(w, "edit1022")->maxLength(), 1024);
                  TypeInto(w, "edit1022", typed);
                  Click(w, "IDOK");
                })
        .Message();
    decrypt.Start();
    m_app.m_strPendingFile = crypt;
    EXPECT_EQ(RunCommand(OnFileDecrypt, m_app, desktop), Outcome::Completed);
    ASSERT_EQ(decrypt.Messages().size(), 1u);
    EXPECT_EQ(ReadFileBytes(original), contents);
    EXPECT_FALSE(FileExists(crypt));
  }
}

// 1025 bytes fit the field (1024 characters, one of them of two bytes) but not a Strong crypt:
// both dialogs say so once and stay open with the text kept.
TEST_F(StrongDialogs, APassphraseOf1025BytesIsRefused) {
  const QString typed = QString::fromStdString(std::string(1023, 'k') + "ü");
  ASSERT_EQ(typed.size(), 1024);
  CEncryptPasswordDlg encryptDialog(m_main.get(), PasswordKind::Strong);
  CDecryptPasswordDlg decryptDialog(m_main.get(), PasswordKind::Strong);
  const struct {
    QDialog* dialog;
    QString title;
    std::vector<const char*> fields;
  } cases[] = {
      {&encryptDialog, kEncryptTitle, {"edit1015", "edit1016"}},
      {&decryptDialog, kDecryptTitle, {"edit1022"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title.toStdString());
    ModalScript script;
    script
        .Dialog(c.title,
                [&](QWidget* w) {
                  for (const char* field : c.fields) Child<QLineEdit>(w, field)->setText(typed);
                  Click(w, "IDOK");
                })
        .Message()
        .Dialog(c.title, [&](QWidget* w) {
          EXPECT_EQ(Child<QLineEdit>(w, c.fields.front())->text(), typed);
          Click(w, "IDCANCEL");
        });
    script.Start();
    EXPECT_EQ(c.dialog->exec(), QDialog::Rejected);
    EXPECT_EQ(script.Messages(), std::vector<std::string>{kTooLong});
  }
}

// The meter under the first field follows the typing; OK on a weak passphrase asks first. No
// returns to the dialog with both entries kept, Yes uses it. A strong one, and any password of a
// classic crypt, go through without a question.
TEST_F(StrongDialogs, AWeakPassphraseIsAskedAboutFirst) {
  CEncryptPasswordDlg weak(m_main.get(), PasswordKind::Strong);
  int weakBar = -1;
  ModalScript script;
  script
      .Dialog(kEncryptTitle,
              [&](QWidget* w) {
                TypeInto(w, "edit1015", "password1");
                weakBar = Child<QProgressBar>(w, "strengthBar")->value();
                EXPECT_EQ(Child<QLabel>(w, "strengthLabel")->text(),
                          "Very weak: it is built on a common word or name.");
                TypeInto(w, "edit1016", "password1");
                Click(w, "IDOK");
              })
      .Message(QMessageBox::No)
      .Dialog(kEncryptTitle,
              [&](QWidget* w) {
                EXPECT_EQ(Child<QLineEdit>(w, "edit1015")->text(), "password1");
                EXPECT_EQ(Child<QLineEdit>(w, "edit1016")->text(), "password1");
                Click(w, "IDOK");
              })
      .Message(QMessageBox::Yes);
  script.Start();
  ASSERT_EQ(weak.exec(), QDialog::Accepted);
  EXPECT_EQ(weak.TakePassword().view(), "password1");
  const std::string question =
      "question: This passphrase is weak: it is built on a common word or name.\nUse it anyway?";
  EXPECT_EQ(script.Messages(), (std::vector<std::string>{question, question}));

  CEncryptPasswordDlg strong(m_main.get(), PasswordKind::Strong);
  CEncryptPasswordDlg classic(m_main.get(), PasswordKind::Classic);
  EXPECT_EQ(classic.findChild<QProgressBar*>(), nullptr);
  int strongBar = -1;
  for (auto [dialog, password] : {std::pair{&strong, kStrongPassphrase}, {&classic, "password1"}}) {
    ModalScript quiet;
    quiet.Dialog(kEncryptTitle, [&, typed = password](QWidget* w) {
      TypeInto(w, "edit1015", typed);
      if (auto* bar = w->findChild<QProgressBar*>()) strongBar = bar->value();
      TypeInto(w, "edit1016", typed);
      Click(w, "IDOK");
    });
    quiet.Start();
    ASSERT_EQ(dialog->exec(), QDialog::Accepted);
    EXPECT_EQ(dialog->TakePassword().view(), password);
    EXPECT_TRUE(quiet.Messages().empty());
  }
  EXPECT_GT(strongBar, weakBar);
}

// From OK on, the key is derived on a thread of its own: the window's event loop goes on (a
// timer keeps firing while the derivation's meter is up) and Cancel on that meter is taken.
TEST_F(StrongDialogs, TheWindowKeepsAnsweringWhileTheKeyIsDerived) {
  SetNewCryptLimits(strong::Limits{2, 256 * 1024});  // long enough to watch
  const std::string original = m_dir / "notes.txt";
  const std::string crypt = m_dir / "notes.crp";
  WriteFileBytes(original, "words");
  QtDesktop desktop(m_main.get(), m_files);

  int ticksUnderTheMeter = 0;
  QTimer ticker;
  ticker.setInterval(5);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    CProgressDlg* meter = DerivationMeterInView();
    if (!meter || ticksUnderTheMeter == 5) return;
    if (++ticksUnderTheMeter == 5) Click(meter, "IDCANCEL");
  });
  ticker.start();

  ModalScript script;
  ScriptStrongEncryption(script, crypt, kStrongPassphrase);
  script.Message();
  script.Start();
  m_app.m_strPendingFile = original;
  EXPECT_EQ(RunCommand(OnFileEncrypt, m_app, desktop), Outcome::Cancelled);
  EXPECT_EQ(ticksUnderTheMeter, 5);
  EXPECT_EQ(script.Messages(), std::vector<std::string>{"critical: Cancelling Encryption"});
  EXPECT_FALSE(FileExists(crypt));
  EXPECT_EQ(ReadFileBytes(original), "words");
}

}  // namespace
}  // namespace quorvane::test
