// Every dialog driven with the keyboard alone: Tab visits every control that can take the
// focus, in the template's order and back to the start; Return gives the default button's
// answer and Esc cancels.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "GuiTest.h"
#include "app/CAboutDlg.h"
#include "dialogs/CDecryptNamesDlg.h"
#include "dialogs/CDecryptPasswordDlg.h"
#include "dialogs/CEncryptNamesDlg.h"
#include "dialogs/CEncryptPasswordDlg.h"
#include "dialogs/COptionsDlg.h"
#include "dialogs/CProgressDlg.h"
#include "dialogs/CStatsDlg.h"

namespace quorvane::test {
namespace {

using KeyboardWalk = GuiTest;

// A null focus shows up as "(no focus)" in the visited list, so a dialog with no focus fails the
// comparison instead of crashing.
std::string NameOf(const QWidget* widget) {
  return widget ? widget->objectName().toStdString() : "(no focus)";
}

// Presses Tab from the focused control until the focus comes back to it; the controls visited.
std::vector<std::string> WalkWithTab(QWidget* dialog) {
  std::vector<std::string> visited;
  // The walk starts at the control focused when the dialog opens and ends when the focus comes
  // back to it.
  QWidget* const start = dialog->focusWidget();
  QWidget* current = start;
  do {
    visited.push_back(NameOf(current));
    // With nothing focused there is nowhere to press Tab, so the walk stops after one entry.
    if (!current) break;
    QTest::keyClick(current, Qt::Key_Tab);
    current = dialog->focusWidget();
  } while (current != start && visited.size() < 40);
  return visited;
}

// The controls of a dialog a person can reach: shown, enabled and taking the focus by Tab.
std::set<std::string> ReachableControls(QWidget* dialog) {
  std::set<std::string> names;
  for (QWidget* child : dialog->findChildren<QWidget*>()) {
    // isVisibleTo(dialog) counts a control hidden only because its dialog is hidden; disabled
    // controls and those without Tab focus are left out.
    if (child->isVisibleTo(dialog) && child->isEnabled() && (child->focusPolicy() & Qt::TabFocus))
      names.insert(NameOf(child));
  }
  return names;
}

// Types at the caret, as a person would.
void Type(QWidget* dialog, const char* text) {
  // A failed ASSERT here returns only from Type; the calling test goes on.
  ASSERT_NE(dialog->focusWidget(), nullptr);
  QTest::keyClicks(dialog->focusWidget(), QString::fromLatin1(text));
}

struct Walk {
  const char* what;
  std::function<std::unique_ptr<QDialog>()> make;
  // The names in Tab order, starting with the opening focus and stopping just before it comes
  // round again.
  std::vector<std::string> tabs;  // from the control that has the focus at opening
  // Keys typed (Tab moves on) before Return, so that Return has something to accept.
  std::function<void(QWidget*)> fill;
};

std::vector<Walk> Walks() {
  // Types the same two letters into the focused field and, after Tab, into the next one, so both
  // password fields hold the same text before Return.
  const auto typeTwice = [](QWidget* w) {
    Type(w, "pw");
    QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
    Type(w, "pw");
  };
  const auto nothing = [](QWidget*) {};
  return {
      {"encryption names",
       [] { return std::make_unique<CEncryptNamesDlg>(); },
       {"edit1009", "edit1010", "button1011", "button1012", "IDOK", "IDCANCEL"},
       nothing},
      {"decryption names",
       [] { return std::make_unique<CDecryptNamesDlg>(true); },
       {"edit1013", "edit1014", "button1011", "button1012", "IDOK", "IDCANCEL"},
       nothing},
      {"decryption names, target locked",
       [] { return std::make_unique<CDecryptNamesDlg>(false); },
       {"edit1013", "button1011", "IDOK", "IDCANCEL"},
       nothing},
      {"encryption password",
       [] { return std::make_unique<CEncryptPasswordDlg>(); },
       {"edit1015", "edit1016", "IDOK", "IDCANCEL"},
       typeTwice},
      {"decryption password",
       [] { return std::make_unique<CDecryptPasswordDlg>(); },
       {"edit1022", "IDOK", "IDCANCEL"},
       nothing},
      {"options",
       [] {
         // The options dialog gets the method "Quick" before it opens; the Tab list below is the
         // one expected with that setting.
         auto dialog = std::make_unique<COptionsDlg>();
         dialog->EncryptionMethod = "Quick";
         return dialog;
       },
       {"IDOK", "IDCANCEL", "check1000", "combo1002edit", "check1003", "check1004", "check1005",
        "check1006", "check1007", "check1008"},
       nothing},
      {"statistics",
       [] { return std::make_unique<CStatsDlg>(); },
       {"IDOK", "static1025", "static1026", "static1027", "static1028", "static1029", "static1030",
        "static1031"},
       nothing},
      {"about", [] { return std::make_unique<CAboutDlg>(); }, {"IDOK"}, nothing},
  };
}

TEST_F(KeyboardWalk, TabReachesEveryControlReturnAcceptsAndEscCancels) {
  for (const Walk& walk : Walks()) {
    SCOPED_TRACE(walk.what);
    // Tab, then Esc.
    auto dialog = walk.make();
    ModalScript cancel;
    cancel.Window(
        [&](QWidget* w) { return w == dialog.get(); },
        [&](QWidget* w) {
          const std::vector<std::string> visited = WalkWithTab(w);
          EXPECT_EQ(visited, walk.tabs);
          // Comparing as a set with the reachable controls catches a control Tab skips; the line
          // above checks the order.
          EXPECT_EQ(std::set<std::string>(visited.begin(), visited.end()), ReachableControls(w))
              << "a control Tab never reaches";
          // Esc is sent to the focused control, as a keypress would be; the dialog must then end
          // rejected.
          QTest::keyClick(w->focusWidget(), Qt::Key_Escape);
        },
        walk.what);
    cancel.Start();
    EXPECT_EQ(dialog->exec(), QDialog::Rejected);

    // Typing where the caret is, then Return.
    dialog = walk.make();
    ModalScript accept;
    accept.Window([&](QWidget* w) { return w == dialog.get(); },
                  [&](QWidget* w) {
                    // Fill runs first so that Return has something to accept; for most dialogs it
                    // does nothing.
                    walk.fill(w);
                    QTest::keyClick(w->focusWidget(), Qt::Key_Return);
                  },
                  walk.what);
    accept.Start();
    EXPECT_EQ(dialog->exec(), QDialog::Accepted);
    // No message was recorded by the script while the dialog was accepted.
    EXPECT_TRUE(accept.Messages().empty());
  }
}

TEST_F(KeyboardWalk, TheTypedPasswordsAndTheChosenOptionArriveWithoutTheMouse) {
  CEncryptPasswordDlg password;
  ModalScript typing;
  typing.Dialog(QStringLiteral("Enter Encryption Password"), [](QWidget* w) {
    Type(w, "secret");
    QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
    Type(w, "secret");
    QTest::keyClick(w->focusWidget(), Qt::Key_Return);
  });
  typing.Start();
  ASSERT_EQ(password.exec(), QDialog::Accepted);
  // The typed text reaches the dialog's password member after it is accepted.
  EXPECT_EQ(password.m_strPassword.view(), "secret");

  // Options: Tab to a check box, Space ticks it, Return keeps it.
  COptionsDlg options;
  options.EncryptionMethod = "Quick";
  // Starting at 0 makes the single Space press show as 1.
  options.WipeandDeleteOriginalFile = 0;
  ModalScript ticking;
  ticking.Dialog(QStringLiteral("Select Encryption and Decryption Options"), [](QWidget* w) {
    // From IDOK, the Tab list reaches check1003 after four presses: IDCANCEL, check1000,
    // combo1002edit, check1003.
    for (int tab = 0; tab < 4 && NameOf(w->focusWidget()) != "check1003"; ++tab)
      QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(NameOf(w->focusWidget()), "check1003");
    QTest::keyClick(w->focusWidget(), Qt::Key_Space);
    QTest::keyClick(w->focusWidget(), Qt::Key_Return);
  });
  ticking.Start();
  ASSERT_EQ(options.exec(), QDialog::Accepted);
  EXPECT_EQ(options.WipeandDeleteOriginalFile, 1);
}

TEST_F(KeyboardWalk, TheMetersCancelButtonHasTheFocusAndEscCancels) {
  // Cancel is focused, so Return and Space press it; Esc cancels directly. Each key gets a fresh
  // meter.
  for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space}) {
    CProgressDlg meter(nullptr);
    meter.Begin("Encrypting File:", "/tmp/a", "/tmp/a.crp", "Using Quick Method");
    // The meter is not modal, so it is made the active window for keys and the focus to reach it.
    QApplication::setActiveWindow(&meter);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&meter));
    EXPECT_EQ(NameOf(meter.focusWidget()), "IDCANCEL");
    // Tab from Cancel comes straight back to it: it is the only control that takes the focus.
    EXPECT_EQ(WalkWithTab(&meter), std::vector<std::string>({"IDCANCEL"}));
    EXPECT_FALSE(meter.IsCancelled());
    QTest::keyClick(meter.focusWidget(), key);
    EXPECT_TRUE(meter.IsCancelled()) << "key " << key;
    meter.DestroyWindow();
  }
}

// A screen reader names every field by its label.
TEST_F(KeyboardWalk, EveryFieldHasItsLabelAsBuddyAndAnAccessibleName) {
  for (const Walk& walk : Walks()) {
    SCOPED_TRACE(walk.what);
    auto dialog = walk.make();
    std::map<const QWidget*, QString> buddies;
    for (QLabel* label : dialog->findChildren<QLabel*>())
      if (label->buddy()) buddies[label->buddy()] = label->text();
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
      // A field is a line edit, or a label that takes Tab focus, as the statistics dialog's texts
      // do.
      const bool field = qobject_cast<QLineEdit*>(child) ||
                         (qobject_cast<QLabel*>(child) && (child->focusPolicy() & Qt::TabFocus));
      if (!field) continue;
      SCOPED_TRACE(NameOf(child));
      // A field with no label stops the whole test here, not just this field.
      ASSERT_TRUE(buddies.count(child)) << "no label names this field";
      QString expected = buddies[child];
      // A label "Password:" would give the accessible name "Password".
      expected.chop(1);  // the closing colon
      EXPECT_EQ(child->accessibleName(), expected);
    }
  }
}

}  // namespace
}  // namespace quorvane::test
