/*
 * Tests the file-name dialogs for encrypting and decrypting, both used through CNamesDlg: their
 * captions, controls, focus and tab order, how typed or browsed names reach m_strSource and
 * m_strTarget, the name that the target Browse offers from the source, and the 255-character
 * limit. ScriptedFileDialogs takes the place of the file pickers: each Answer is handed to the
 * next Browse in order, and Requests() records what each Browse asked for. Every exec() here is
 * driven by a ModalScript, so a test sets its answers, its steps and any preset member before
 * Start() and exec(). Controls are found by object name.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "GuiTest.h"
#include "dialogs/CDecryptNamesDlg.h"
#include "dialogs/CEncryptNamesDlg.h"
#include "support/TempDir.h"

namespace quorvane::test {
namespace {

const QString kEncryptTitle = QStringLiteral("Specify File Names (Encrypting)");
const QString kDecryptTitle = QStringLiteral("Specify File Names (Decrypting)");

using NamesDialogs = GuiTest;

// Looks the name up as a line edit, then as a label, then as a push button, and returns the text
// of the first match; when no control of these kinds has the name, it adds a non-fatal failure and
// returns an empty string, so the caller's EXPECT_EQ fails as well but the test goes on.
QString Text(QWidget* dialog, const char* name) {
  if (auto* edit = dialog->findChild<QLineEdit*>(QString::fromLatin1(name))) return edit->text();
  if (auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(name))) return label->text();
  if (auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(name)))
    return button->text();
  ADD_FAILURE() << "no control named " << name;
  return {};
}

TEST_F(NamesDialogs, ShowTheirTemplates) {
  struct Case {
    const char* title;
    const char* sourceEdit;
    const char* targetEdit;
    const char* sourceLabel;
    const char* targetLabel;
  };
  const Case cases[] = {
      {"Specify File Names (Encrypting)", "edit1009", "edit1010",
       "File To Be Encrypted:", "Name of Encrypted Version Of File:"},
      {"Specify File Names (Decrypting)", "edit1013", "edit1014",
       "File To Be Decrypted:", "Name of Decrypted Version Of File:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    std::unique_ptr<CNamesDlg> dialog;
    // The source edit's name tells the cases apart; the decrypting dialog is built with true, so
    // its target starts enabled, which the loop below checks.
    if (c.sourceEdit == std::string("edit1009")) {
      dialog = std::make_unique<CEncryptNamesDlg>();
    } else {
      dialog = std::make_unique<CDecryptNamesDlg>(true);
    }
    // show() rather than exec(), so the template can be inspected without a script; each case
    // hides its dialog before the next one is built.
    dialog->show();
    EXPECT_EQ(dialog->windowTitle(), QString::fromLatin1(c.title));
    EXPECT_EQ(Text(dialog.get(), "sourceLabel"), QString::fromLatin1(c.sourceLabel));
    EXPECT_EQ(Text(dialog.get(), "targetLabel"), QString::fromLatin1(c.targetLabel));
    EXPECT_EQ(Text(dialog.get(), "IDOK"), "OK");
    EXPECT_EQ(Text(dialog.get(), "IDCANCEL"), "Cancel");
    EXPECT_EQ(Text(dialog.get(), "button1011"), "Browse...");
    EXPECT_EQ(Text(dialog.get(), "button1012"), "Browse...");
    // With no source preset, both edits start enabled and each takes at most 255 characters.
    for (const char* edit : {c.sourceEdit, c.targetEdit}) {
      EXPECT_EQ(Child<QLineEdit>(dialog.get(), edit)->maxLength(), 255) << edit;
      EXPECT_TRUE(Child<QLineEdit>(dialog.get(), edit)->isEnabled()) << edit;
    }
    EXPECT_TRUE(Child<QPushButton>(dialog.get(), "IDOK")->isDefault());
    // Typing goes into the first field; OK stays the default.
    EXPECT_EQ(dialog->focusWidget(), Child<QWidget>(dialog.get(), c.sourceEdit));
    // The tab chain starts at OK and goes through Cancel, the two edits and then the two Browse
    // buttons, while the focus starts in the source edit instead of at the chain's start.
    const std::vector<std::string> tabs = {"IDOK",       "IDCANCEL",   c.sourceEdit,
                                           c.targetEdit, "button1011", "button1012"};
    EXPECT_EQ(TabChain(Child<QWidget>(dialog.get(), "IDOK")), tabs);
    dialog->hide();
  }
}

TEST_F(NamesDialogs, TypedNamesAreTakenOnOkAndEmptyNamesAreAccepted) {
  struct Case {
    QString source, target;
  };
  // The second case shows that OK accepts two empty fields without any warning and stores empty
  // members; each iteration builds a new dialog and script, so nothing carries over.
  for (const Case& c : {Case{"/tmp/a.txt", "/tmp/a.crp"}, Case{"", ""}}) {
    CEncryptNamesDlg dialog;
    ModalScript script;
    script.Dialog(kEncryptTitle, [&](QWidget* w) {
      TypeInto(w, "edit1009", c.source);
      TypeInto(w, "edit1010", c.target);
      Click(w, "IDOK");
    });
    script.Start();
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strSource, c.source.toStdString());
    EXPECT_EQ(dialog.m_strTarget, c.target.toStdString());
  }
}

TEST_F(NamesDialogs, APresetSourceIsShownLockedAndKeptByteForByte) {
  // Not valid UTF-8: the bytes must come back as they went in.
  const std::string pending = "/data/r\xe9port.txt";
  ScriptedFileDialogs files;
  // This single answer is used by the target Browse, the only Browse the act can press while the
  // source is locked.
  files.Answer(QStringLiteral("/data/out.crp"));
  CEncryptNamesDlg dialog(nullptr, files);
  // The member is set before exec(), so the dialog opens with the source already given and locks
  // its edit and Browse.
  dialog.m_strSource = pending;
  ModalScript script;
  script.Dialog(kEncryptTitle, [&](QWidget* w) {
    EXPECT_FALSE(Child<QLineEdit>(w, "edit1009")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(w, "button1011")->isEnabled());
    EXPECT_TRUE(Child<QLineEdit>(w, "edit1010")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(w, "button1012")->isEnabled());
    Click(w, "button1012");
    Click(w, "IDOK");
  });
  script.Start();
  ASSERT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(dialog.m_strSource, pending);
  EXPECT_EQ(dialog.m_strTarget, "/data/out.crp");
  ASSERT_EQ(files.Requests().size(), 1u);
  // The offer is built from the source as text, so the byte that is not valid UTF-8 is not kept
  // there; only m_strSource is compared byte for byte.
  EXPECT_EQ(files.Requests()[0].initialName, "/data/r\xef\xbf\xbdport.crp");
}

TEST_F(NamesDialogs, TargetBrowseOffersANameMadeFromTheSource) {
  struct Case {
    std::string source;
    QString offered;
  };
  // The offer swaps only the part after the last dot of the file name for .crp: a dot in a
  // directory is ignored, a name without a dot gets .crp added, archive.tar.gz becomes
  // archive.tar.crp, and an empty source gives an empty offer.
  const Case cases[] = {
      {"/data/report.txt", "/data/report.crp"},
      {"/my.files/report.txt", "/my.files/report.crp"},
      {"/data/report", "/data/report.crp"},
      {"/data/archive.tar.gz", "/data/archive.tar.crp"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    ScriptedFileDialogs files;
    // A nullopt answer acts as a cancelled picker; the case checks only what the Browse asked for,
    // and Cancel then closes the dialog.
    files.Answer(std::nullopt);
    CEncryptNamesDlg dialog(nullptr, files);
    dialog.m_strSource = c.source;
    ModalScript script;
    script.Dialog(kEncryptTitle, [](QWidget* w) {
      Click(w, "button1012");
      Click(w, "IDCANCEL");
    });
    script.Start();
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    ASSERT_EQ(files.Requests().size(), 1u);
    const FileRequest& request = files.Requests()[0];
    // The target Browse asks through a save picker, with the crypt filter before All Files.
    EXPECT_EQ(request.kind, FileRequest::Kind::Save);
    EXPECT_EQ(request.title, "Select Name To Use For Encrypted File");
    EXPECT_EQ(request.filters, QStringList({"Crypt Files (*.crp)", "All Files (*)"}));
    EXPECT_EQ(request.initialName, c.offered);
  }
}

// The save dialog asks before it hands back a file that exists; the operation must not ask a
// second time, but only while the target is still that file.
TEST_F(NamesDialogs, AnExistingTargetChosenByBrowseCountsAsAgreedToReplace) {
  TempDir dir;
  const std::string existing = dir / "old.crp";
  // The file has to exist before the Browse returns it, because only an existing chosen file
  // counts as agreed.
  WriteFileBytes(existing, "old");
  struct Case {
    const char* name;
    std::string chosen;
    QString typedAfter;  // empty: the field is left as Browse filled it
    bool agreed;
  };
  // Only a browsed file that exists and is still the field's text at OK counts; a new file does
  // not, and neither does an existing file typed over afterwards.
  const Case cases[] = {
      {"an existing file", existing, {}, true},
      {"a new file", dir / "new.crp", {}, false},
      {"retyped afterwards", existing, QString::fromStdString(dir / "other.crp"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedFileDialogs files;
    files.Answer(QString::fromStdString(c.chosen));
    CEncryptNamesDlg dialog(nullptr, files);
    dialog.m_strSource = "/data/report.txt";
    ModalScript script;
    script.Dialog(kEncryptTitle, [&](QWidget* w) {
      Click(w, "button1012");
      if (!c.typedAfter.isEmpty()) {
        // The field already holds the browsed path, so it is cleared before the other name is
        // typed.
        Child<QLineEdit>(w, "edit1010")->clear();
        TypeInto(w, "edit1010", c.typedAfter);
      }
      Click(w, "IDOK");
    });
    script.Start();
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.TargetReplaceAgreed(), c.agreed);
  }
}

TEST_F(NamesDialogs, TheOfferFollowsTheSourceOnlyOnceItIsTakenIn) {
  ScriptedFileDialogs files;
  files.Answer(std::nullopt);                           // target Browse, source typed only
  files.Answer(QStringLiteral("/chosen/plan.v2.odt"));  // source Browse
  files.Answer(QStringLiteral("/chosen/plan.crp"));     // target Browse again
  CEncryptNamesDlg dialog(nullptr, files);
  ModalScript script;
  script.Dialog(kEncryptTitle, [](QWidget* w) {
    TypeInto(w, "edit1009", "/typed/by/hand.txt");
    Click(w, "button1012");
    Click(w, "button1011");
    EXPECT_EQ(Child<QLineEdit>(w, "edit1009")->text(), "/chosen/plan.v2.odt");
    Click(w, "button1012");
    EXPECT_EQ(Child<QLineEdit>(w, "edit1010")->text(), "/chosen/plan.crp");
    Click(w, "IDCANCEL");
  });
  script.Start();
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  ASSERT_EQ(files.Requests().size(), 3u);
  // The source was only typed, so the first target offer is empty: the offer does not take its
  // name from a typed source.
  EXPECT_EQ(files.Requests()[0].initialName, "");
  const FileRequest& source = files.Requests()[1];
  EXPECT_EQ(source.kind, FileRequest::Kind::Open);
  EXPECT_EQ(source.title, "Select File To Be Encrypted");
  EXPECT_EQ(source.filters, QStringList({"All Files (*)"}));
  EXPECT_EQ(source.initialName, "");
  // After the source Browse, the offer comes from the browsed name: plan.v2.odt loses only its
  // last extension and gives plan.v2.crp.
  EXPECT_EQ(files.Requests()[2].initialName, "/chosen/plan.v2.crp");
  // The Browse took both fields in: the members follow them even though the dialog was
  // cancelled afterwards.
  EXPECT_EQ(dialog.m_strSource, "/chosen/plan.v2.odt");
  EXPECT_EQ(dialog.m_strTarget, "/chosen/plan.crp");
}

// The typed text survives the cancelled Browse, but the dialog is then cancelled, so m_strSource
// stays empty; unlike the Browse in the previous test, typing does not reach the member.
TEST_F(NamesDialogs, ACancelledBrowseChangesNothing) {
  ScriptedFileDialogs files;
  files.Answer(std::nullopt);
  CEncryptNamesDlg dialog(nullptr, files);
  ModalScript script;
  script.Dialog(kEncryptTitle, [](QWidget* w) {
    TypeInto(w, "edit1009", "/typed.txt");
    Click(w, "button1011");
    EXPECT_EQ(Child<QLineEdit>(w, "edit1009")->text(), "/typed.txt");
    Click(w, "IDCANCEL");
  });
  script.Start();
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_EQ(dialog.m_strSource, "");
}

TEST_F(NamesDialogs, AChosenPathOverTheLimitIsRefusedAtOnce) {
  const QString longPath = "/" + QString(255, QChar('x'));  // 256 characters
  ScriptedFileDialogs files;
  files.Answer(longPath);
  CEncryptNamesDlg dialog(nullptr, files);
  ModalScript script;
  // The 256-character answer still goes into the source edit, together with a warning, with the
  // focus on the edit and all of its text selected; OK then gives a second warning and keeps the
  // dialog open, so the second Dialog step acts on that same dialog after both boxes are closed.
  script
      .Dialog(kEncryptTitle,
              [](QWidget* w) {
                Click(w, "button1011");
                auto* edit = Child<QLineEdit>(w, "edit1009");
                EXPECT_EQ(w->focusWidget(), edit);
                EXPECT_EQ(edit->selectedText().size(), 256);
                Click(w, "IDOK");  // refused again: the dialog stays open
              })
      .Message()  // from the Browse
      .Message()  // from OK
      .Dialog(kEncryptTitle, [](QWidget* w) {
        auto* edit = Child<QLineEdit>(w, "edit1009");
        EXPECT_EQ(edit->text().size(), 256);  // shown whole, not cut
        // End and Backspace bring the text to 255 characters; from then on the limit applies
        // again, so neither y nor z is taken and the length stays 255.
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, "yz");  // the limit holds again once the text fits
        EXPECT_EQ(edit->text().size(), 255);
        Click(w, "IDOK");
      });
  script.Start();
  ASSERT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(script.Messages(),
            std::vector<std::string>(2, "warning: Please enter no more than 255 characters."));
  // m_strSource receives the 255 characters that are left, the last x removed.
  EXPECT_EQ(dialog.m_strSource.size(), 255u);
}

// When built with false, the target edit shows a fixed text, is disabled together with its Browse,
// and OK stores that text as m_strTarget. When built with true and given a preset source, the
// source is locked instead and the target can be browsed and typed.
TEST_F(NamesDialogs, DecryptionTargetIsLockedUnlessNewNamesAreAllowed) {
  ScriptedFileDialogs files;
  CDecryptNamesDlg locked(false, nullptr, files);
  ModalScript script;
  script.Dialog(kDecryptTitle, [](QWidget* w) {
    auto* target = Child<QLineEdit>(w, "edit1014");
    EXPECT_EQ(target->text(), "(Name Restored From Encryption Header)");
    EXPECT_FALSE(target->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(w, "button1012")->isEnabled());
    EXPECT_TRUE(Child<QLineEdit>(w, "edit1013")->isEnabled());
    Click(w, "IDOK");
  });
  script.Start();
  ASSERT_EQ(locked.exec(), QDialog::Accepted);
  EXPECT_EQ(locked.m_strSource, "");
  EXPECT_EQ(locked.m_strTarget, "(Name Restored From Encryption Header)");

  // Both dialogs share one ScriptedFileDialogs; the locked dialog made no request, so this answer
  // goes to the second dialog's target Browse, and one request in all is expected.
  files.Answer(std::nullopt);
  CDecryptNamesDlg open(true, nullptr, files);
  open.m_strSource = "/data/report.crp";
  ModalScript again;
  again.Dialog(kDecryptTitle, [](QWidget* w) {
    EXPECT_FALSE(Child<QLineEdit>(w, "edit1013")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(w, "button1011")->isEnabled());
    EXPECT_TRUE(Child<QLineEdit>(w, "edit1014")->isEnabled());
    Click(w, "button1012");
    TypeInto(w, "edit1014", "/data/new.txt");
    Click(w, "IDOK");
  });
  again.Start();
  ASSERT_EQ(open.exec(), QDialog::Accepted);
  EXPECT_EQ(open.m_strSource, "/data/report.crp");
  EXPECT_EQ(open.m_strTarget, "/data/new.txt");
  ASSERT_EQ(files.Requests().size(), 1u);
  EXPECT_EQ(files.Requests()[0].title, "Select Name To Use For Decrypted File");
  EXPECT_EQ(files.Requests()[0].filters, QStringList({"Crypt Files (*.crp)", "All Files (*)"}));
  // Unlike encryption, the decryption target offer is empty even though a source is preset.
  EXPECT_EQ(files.Requests()[0].initialName, "");
}

}  // namespace
}  // namespace quorvane::test
