/*
 * Lays out seven label and value rows from one table, then shows a crypt's values in them. The
 * caller fills the seven m_str fields, directly or through SetStatistics. OnInitDialog copies them
 * into the value labels, so the placeholders set in the constructor are replaced whenever the
 * dialog opens.
 */
#include "dialogs/CStatsDlg.h"

#include <QLabel>
#include <QPushButton>

#include "dialogs/CoreText.h"
#include "dialogs/HelpWindow.h"
#include "dialogs/TextBytes.h"
#include "dialogs/TextFit.h"
#include "dialogs/Widgets.h"
#include "format/Windows1252.h"

namespace quorvane {
namespace {

// One row of the table: the label's object name, its English text, its width in dialog units, and
// the value field's object name and placeholder.
struct ValueRow {
  const char* labelName;
  const char* label;
  int labelWidth;
  const char* valueName;
  const char* placeholder;
};

// The label texts are only marked here, under the class's translation context; tr in the
// constructor looks them up at run time.
const ValueRow kRows[7] = {
    {"labelFor1025", QT_TRANSLATE_NOOP("quorvane::CStatsDlg", "Crypt Name:"), 40, "static1025",
     "$cryptname$"},
    {"labelFor1026", QT_TRANSLATE_NOOP("quorvane::CStatsDlg", "Crypt Size (bytes):"), 57,
     "static1026", "$cryptsize$"},
    {"labelFor1027", QT_TRANSLATE_NOOP("quorvane::CStatsDlg", "Original Name:"), 47, "static1027",
     "$orgname$"},
    {"labelFor1028", QT_TRANSLATE_NOOP("quorvane::CStatsDlg", "Original Size (bytes):"), 64,
     "static1028", "$orgsize$"},
    {"labelFor1029", QT_TRANSLATE_NOOP("quorvane::CStatsDlg", "Encryption Method:"), 62,
     "static1029", "$method$"},
    {"labelFor1030", QT_TRANSLATE_NOOP("quorvane::CStatsDlg", "Header Size:"), 42, "static1030",
     "$hdrsize$"},
    {"labelFor1031", QT_TRANSLATE_NOOP("quorvane::CStatsDlg", "Quorvane Version:"), 57,
     "static1031", "$version$"},
};

}  // namespace

CStatsDlg::CStatsDlg(QWidget* parent) : QDialog(parent) {
  const DialogUnits units(font());
  SetUpDialog(this, units, 185, 138, tr("Encrypted File Information"));

  auto* ok = AddButton(this, units, "IDOK", tr("OK"), 145, 7, 31, 14);
  QLabel* intro = AddLabel(
      this, units, "introLabel",
      tr("The following information applies for the encrypted file generated:"), 7, 7, 118, 18);
  intro->setWordWrap(true);
  QLabel* labels[7];
  for (int row = 0; row < 7; ++row) {
    // Rows are 15 dialog units apart, starting from 30: row 0 sits at 30 and row 6 at 120, inside
    // the 138-unit-high dialog.
    const int y = 30 + 15 * row;
    labels[row] = AddLabel(this, units, kRows[row].labelName, tr(kRows[row].label), 5, y,
                           kRows[row].labelWidth, 8);
  }
  for (int row = 0; row < 7; ++row) {
    const int y = 30 + 15 * row;
    m_values[row] = AddSunkenLabel(this, units, kRows[row].valueName, 90, y, 90, 8);
    m_values[row]->setText(QString::fromLatin1(kRows[row].placeholder));
    LabelField(labels[row], m_values[row]);
  }
  FitDialogToTexts(this, units);
  AddHelpKey(this, QStringLiteral("statistics"));
  ok->setDefault(true);
  ok->setFocus(Qt::OtherFocusReason);
  connect(ok, &QPushButton::clicked, this, &CStatsDlg::accept);
}

void CStatsDlg::SetStatistics(const CryptStatistics& statistics) {
  m_strCryptName = statistics.cryptName;
  // Sizes become plain decimal with no grouping, so 1048576 is shown as "1048576".
  m_strCryptSize = std::to_string(statistics.cryptSize);
  m_strOriginalName = OriginalNameLabel(statistics);
  m_strOriginalSize = std::to_string(statistics.originalSize);
  m_strMethod = MethodLabel(statistics.method);
  m_strHeaderSize = std::to_string(statistics.headerSize);
  m_strVersion = VersionLabel(statistics.version);
}

int CStatsDlg::exec() {
  // OnInitDialog runs here before the event loop and again in showEvent, so the fields are filled
  // whether the dialog is opened by exec or by show.
  OnInitDialog();
  return QDialog::exec();
}

void CStatsDlg::showEvent(QShowEvent* event) {
  OnInitDialog();
  QDialog::showEvent(event);
}

void CStatsDlg::OnInitDialog() {
  const std::string* texts[7] = {&m_strCryptName,    &m_strCryptSize, &m_strOriginalName,
                                 &m_strOriginalSize, &m_strMethod,    &m_strHeaderSize,
                                 &m_strVersion};
  // Only the crypt name goes through NameText; the other six rows pass through CoreText, so a
  // method or version label with a translation appears in the user's language.
  m_values[0]->setText(NameText(m_strCryptName));
  for (int row = 1; row < 7; ++row) m_values[row]->setText(CoreText(*texts[row]));
  // A value clipped by its field is read whole in its tooltip.
  for (QLabel* value : m_values) value->setToolTip(value->text());
}

}  // namespace quorvane
