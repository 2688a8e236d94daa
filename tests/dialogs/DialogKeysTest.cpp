// Where typing lands when a dialog opens, and what Return and Space do, under the platform
// theme the tests run with: the offscreen one, and GTK's in dialogs_under_gtk_theme (whose
// buttons take Return as a press).
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>

#include "GuiTest.h"
#include "dialogs/CDecryptNamesDlg.h"
#include "dialogs/CEncryptNamesDlg.h"
#include "dialogs/COptionsDlg.h"

namespace quorvane::test {
namespace {

using DialogKeys = GuiTest;

TEST_F(DialogKeys, TheNamesDialogsOpenWithTheCaretInTheFirstFieldThatTakesTyping) {
  // Each case builds one dialog and names the object that should hold focus once it is shown.
  struct Case {
    const char* name;
    std::function<std::unique_ptr<CNamesDlg>()> make;
    const char* focused;
  };
  const Case cases[] = {
      {"encrypt", [] { return std::make_unique<CEncryptNamesDlg>(); }, "edit1009"},
      {"encrypt a pending file",
       [] {
         // With a source already set, focus is expected on edit1010 rather than edit1009.
         auto dialog = std::make_unique<CEncryptNamesDlg>();
         dialog->m_strSource = "/a/report.txt";
         return dialog;
       },
       "edit1010"},
      {"decrypt under a new name", [] { return std::make_unique<CDecryptNamesDlg>(true); },
       "edit1013"},
      {"decrypt a pending file under its own name",
       [] {
         // Decrypting under the file's own name leaves nothing to type, so focus is expected on
         // the OK button itself.
         auto dialog = std::make_unique<CDecryptNamesDlg>(false);
         dialog->m_strSource = "/a/report.crp";
         return dialog;
       },
       "IDOK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto dialog = c.make();
    dialog->show();
    QWidget* focus = dialog->focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->objectName().toStdString(), c.focused);
    // Only a line edit is typed into; in the OK case Return goes straight to the focused button.
    if (auto* field = qobject_cast<QLineEdit*>(focus)) {
      QTest::keyClicks(field, QStringLiteral("/b/x"));
      EXPECT_EQ(field->text(), "/b/x");
    }
    // OK stays the default: Return from there closes the dialog with OK.
    QTest::keyClick(focus, Qt::Key_Return);
    // The dialog was shown with show(), not exec(), so accepting it only hides it and sets
    // result().
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
  }
}

TEST_F(DialogKeys, ReturnOnACheckBoxPressesOkAndSpaceTogglesIt) {
  COptionsDlg probe;
  // This dialog only supplies the box names; each name then gets a fresh dialog, so a box toggled
  // in one pass cannot affect the next.
  const auto boxes = probe.findChildren<QCheckBox*>();
  ASSERT_EQ(boxes.size(), 7);
  for (const QCheckBox* box : boxes) {
    const QString name = box->objectName();
    SCOPED_TRACE(name.toStdString());
    COptionsDlg dialog;
    dialog.SetOptions(AppOptions{});
    dialog.show();
    auto* shown = dialog.findChild<QCheckBox*>(name);
    shown->setFocus(Qt::TabFocusReason);
    const bool before = shown->isChecked();
    QTest::keyClick(shown, Qt::Key_Space);
    EXPECT_NE(shown->isChecked(), before) << "Space did not toggle the box";
    // Return must leave the box as Space left it and accept the dialog through its default button
    // instead.
    QTest::keyClick(shown, Qt::Key_Return);
    EXPECT_NE(shown->isChecked(), before) << "Return toggled the box";
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << "Return did not press OK";
  }
}

}  // namespace
}  // namespace quorvane::test
