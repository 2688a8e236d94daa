/*
 * Checks the statistics dialog. Each of its seven value labels must show the string from its
 * matching member, stay 90 dialog units wide however long the text, and sit beside its caption. A
 * too-long value can still be read whole in its tooltip and selected and copied from the keyboard.
 * Sizes are built with DialogUnits from the dialog's font, so the expectations follow the font
 * rather than fixed pixels.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "GuiTest.h"
#include "dialogs/CStatsDlg.h"
#include "dialogs/Widgets.h"

namespace quorvane::test {
namespace {

using StatsDialog = GuiTest;

TEST_F(StatsDialog, ShowsTheSevenValuesClippedByTheirControls) {
  // A 300-character folder makes the name far wider than its field, to prove the label clips
  // instead of growing.
  const std::string longName = "/very/" + std::string(300, 'd') + "/report.crp";
  CStatsDlg dialog;
  dialog.m_strCryptName = longName;
  dialog.m_strCryptSize = "4242";
  dialog.m_strOriginalName = "C:\\DATA\\REPORT.TXT";
  dialog.m_strOriginalSize = "4200";
  dialog.m_strMethod = "Maximum (Method 3)";
  // A negative header size is passed as a string and must be shown as it is.
  dialog.m_strHeaderSize = "-17";
  dialog.m_strVersion = "1.0, 32-Bit (Win95/NT)";
  const DialogUnits units(dialog.font());
  ModalScript script;
  script.Dialog("Encrypted File Information", [&](QWidget* w) {
    const std::pair<const char*, QString> values[] = {
        {"static1025", QString::fromStdString(longName)},
        {"static1026", "4242"},
        {"static1027", "C:\\DATA\\REPORT.TXT"},
        {"static1028", "4200"},
        {"static1029", "Maximum (Method 3)"},
        {"static1030", "-17"},
        {"static1031", "1.0, 32-Bit (Win95/NT)"},
    };
    for (const auto& [name, text] : values) {
      auto* label = Child<QLabel>(w, name);
      EXPECT_EQ(label->text(), text) << name;
      EXPECT_EQ(label->width(), units.X(90)) << name;  // clipped, not widened
    }
    const std::pair<const char*, QString> labels[] = {
        {"labelFor1025", "Crypt Name:"},        {"labelFor1026", "Crypt Size (bytes):"},
        {"labelFor1027", "Original Name:"},     {"labelFor1028", "Original Size (bytes):"},
        {"labelFor1029", "Encryption Method:"}, {"labelFor1030", "Header Size:"},
        {"labelFor1031", "Quorvane Version:"},
    };
    for (const auto& [name, text] : labels) EXPECT_EQ(Child<QLabel>(w, name)->text(), text);
    // The whole dialog is 185 by 138 dialog units in the dialog's font.
    EXPECT_EQ(w->size(), units.Size(185, 138));
    EXPECT_TRUE(Child<QPushButton>(w, "IDOK")->isDefault());
    Click(w, "IDOK");
  });
  script.Start();
  // exec runs the script; the OK click must end it as Accepted.
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}

// A value too long for its field is read whole in its tooltip and can be selected and copied;
// every field is tall enough for the letters that reach below the line.
TEST_F(StatsDialog, ValuesFitTheirFieldsInHeightAndCanBeCopiedWhole) {
  const std::string longName = "/home/ada/" + std::string(200, 'g') + "/report.crp";
  CStatsDlg dialog;
  dialog.m_strCryptName = longName;
  dialog.m_strMethod = "Maximum (Method 3)";
  // Shown without exec, so the test can act on the labels directly without a script.
  dialog.show();
  for (const char* name : {"static1025", "static1026", "static1027", "static1028", "static1029",
                           "static1030", "static1031"}) {
    auto* value = Child<QLabel>(&dialog, name);
    EXPECT_GE(value->contentsRect().height(), value->fontMetrics().height())
        << name << ": descenders are cut";
    // The tooltip must equal the text for every value, long or short.
    EXPECT_EQ(value->toolTip(), value->text()) << name;
  }
  auto* crypt = Child<QLabel>(&dialog, "static1025");
  EXPECT_EQ(crypt->toolTip().toStdString(), longName);
  crypt->setFocus();
  EXPECT_EQ(crypt->focusPolicy(), Qt::StrongFocus) << "the keyboard cannot reach the value";
  // Select-all must take the whole name, not only the part visible in the clipped field.
  QTest::keySequence(crypt, QKeySequence::SelectAll);
  EXPECT_EQ(crypt->selectedText().toStdString(), longName);
  QTest::keySequence(crypt, QKeySequence::Copy);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), longName);
  dialog.hide();
}

}  // namespace
}  // namespace quorvane::test
