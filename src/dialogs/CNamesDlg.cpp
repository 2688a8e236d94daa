/*
 * Builds the layout shared by both file-name dialogs from a NamesTemplate. It runs the subclass's
 * OnInitDialog once, whether the dialog starts through exec or by being shown. The fields reach
 * m_strSource and m_strTarget only through TakeFieldsIn, which runs at OK, after each Browse that
 * chose a file, and whenever a field is locked. The target Browse also records a chosen file that
 * already exists, so TargetReplaceAgreed can tell whether the target at OK is that same file.
 */
#include "dialogs/CNamesDlg.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/FieldExchange.h"
#include "dialogs/HelpWindow.h"
#include "dialogs/TextBytes.h"
#include "dialogs/TextFit.h"
#include "dialogs/Widgets.h"

namespace quorvane {

CNamesDlg::CNamesDlg(QWidget* parent, const NamesTemplate& names, FileDialogs& fileDialogs)
    : QDialog(parent), m_names(names), m_fileDialogs(fileDialogs) {
  const DialogUnits units(font());
  SetUpDialog(this, units, 285, 98, tr(names.title));

  auto* ok = AddButton(this, units, "IDOK", tr("OK"), 200, 80, 35, 14);
  auto* cancel = AddButton(this, units, "IDCANCEL", tr("Cancel"), 245, 80, 35, 14);
  QLabel* sourceLabel = AddLabel(this, units, "sourceLabel", tr(names.sourceLabel), 5, 10, 69, 8);
  m_sourceEdit = AddEdit(this, units, names.sourceEdit, 5, 20, 185, 14);
  QLabel* targetLabel = AddLabel(this, units, "targetLabel", tr(names.targetLabel), 5, 45, 111, 8);
  m_targetEdit = AddEdit(this, units, names.targetEdit, 5, 55, 185, 14);
  m_sourceBrowse = AddButton(this, units, "button1011", tr("Browse..."), 195, 20, 50, 14);
  m_targetBrowse = AddButton(this, units, "button1012", tr("Browse..."), 195, 55, 50, 14);
  SetTabOrder({ok, cancel, m_sourceEdit, m_targetEdit, m_sourceBrowse, m_targetBrowse});
  LabelField(sourceLabel, m_sourceEdit);
  LabelField(targetLabel, m_targetEdit);
  // Both buttons read "Browse..."; what each one chooses tells them apart.
  m_sourceBrowse->setAccessibleDescription(tr(names.sourceBrowseTitle));
  m_targetBrowse->setAccessibleDescription(tr(names.targetBrowseTitle));
  FitDialogToTexts(this, units);
  AddHelpKey(this, QString::fromLatin1(names.helpSection));
  // OK stays the default, so Return anywhere presses it; the focus goes to the first field
  // that can be typed into once the dialog knows which are locked.
  ok->setDefault(true);
  ok->setFocus(Qt::OtherFocusReason);

  connect(ok, &QPushButton::clicked, this, &CNamesDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &CNamesDlg::reject);
  connect(m_sourceBrowse, &QPushButton::clicked, this, &CNamesDlg::OnBrowseSource);
  connect(m_targetBrowse, &QPushButton::clicked, this, &CNamesDlg::OnBrowseTarget);
}

int CNamesDlg::exec() {
  InitialiseOnce();
  return QDialog::exec();
}

void CNamesDlg::showEvent(QShowEvent* event) {
  InitialiseOnce();
  QDialog::showEvent(event);
}

void CNamesDlg::InitialiseOnce() {
  // exec and showEvent both come here, since show() reaches showEvent without exec and exec itself
  // shows the dialog; the flag turns the second call into a no-op.
  if (m_initialised) return;
  m_initialised = true;
  OnInitDialog();
  // The source comes first, so with nothing locked the source field takes the focus; with both
  // fields locked the focus stays on OK.
  for (QLineEdit* field : {m_sourceEdit, m_targetEdit}) {
    if (field->isEnabled()) {
      field->setFocus(Qt::OtherFocusReason);
      break;
    }
  }
}

void CNamesDlg::PutFieldsOut() {
  PutText(m_sourceEdit, NameText(m_strSource), kNameLimit);
  PutText(m_targetEdit, NameText(m_strTarget), kNameLimit);
}

bool CNamesDlg::TakeFieldsIn() {
  // The source is checked before the target is taken in, so a source over 255 characters leaves
  // m_strTarget at its previous value.
  m_strSource = TakeNameBytes(m_sourceEdit->text(), m_strSource);
  if (!CheckLength(this, m_sourceEdit, kNameLimit)) return false;
  m_strTarget = TakeNameBytes(m_targetEdit->text(), m_strTarget);
  return CheckLength(this, m_targetEdit, kNameLimit);
}

void CNamesDlg::Lock(QLineEdit* field, QPushButton* browse, const QString& text) {
  PutText(field, text, kNameLimit);
  // Both fields are taken in, not only the locked one, so both members match what is shown at the
  // moment of locking.
  TakeFieldsIn();
  field->setEnabled(false);
  browse->setEnabled(false);
}

void CNamesDlg::accept() {
  if (TakeFieldsIn()) QDialog::accept();
}

void CNamesDlg::OnBrowseSource() {
  FileRequest request;
  request.kind = FileRequest::Kind::Open;
  request.title = tr(m_names.sourceBrowseTitle);
  request.filters = AllFilesFilters();
  if (const auto chosen = m_fileDialogs.Choose(this, request)) {
    PutText(m_sourceEdit, *chosen, kNameLimit);
    // The result is not used here; a name that is too long is refused again at OK.
    TakeFieldsIn();
  }
}

void CNamesDlg::OnBrowseTarget() {
  FileRequest request;
  request.kind = FileRequest::Kind::Save;
  request.title = tr(m_names.targetBrowseTitle);
  request.filters = CryptFilesFilters();
  request.initialName = TargetInitialName();
  if (const auto chosen = m_fileDialogs.Choose(this, request)) {
    PutText(m_targetEdit, *chosen, kNameLimit);
    // The agreement is kept only for a file that was taken in without refusal and exists now. Any
    // other choice clears it, so an earlier agreed file does not carry over.
    const bool taken = TakeFieldsIn();
    // The save dialog asks before it hands back a file that exists.
    m_strAgreedTarget = taken && QFileInfo::exists(*chosen) ? m_strTarget : std::string();
  }
}

}  // namespace quorvane
