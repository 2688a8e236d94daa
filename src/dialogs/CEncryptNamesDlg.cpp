/*
 * Gives the shared names dialog the encrypting texts and ids, locks a preset source at opening,
 * and gives the target Browse a crypt name made from the source.
 */
#include "dialogs/CEncryptNamesDlg.h"

#include "dialogs/TextBytes.h"

namespace quorvane {
namespace {

const NamesTemplate kEncryptNames = {
    QT_TRANSLATE_NOOP("quorvane::CNamesDlg", "Specify File Names (Encrypting)"),
    QT_TRANSLATE_NOOP("quorvane::CNamesDlg", "File To Be Encrypted:"),
    QT_TRANSLATE_NOOP("quorvane::CNamesDlg", "Name of Encrypted Version Of File:"),
    QT_TRANSLATE_NOOP("quorvane::CNamesDlg", "Select File To Be Encrypted"),
    QT_TRANSLATE_NOOP("quorvane::CNamesDlg", "Select Name To Use For Encrypted File"),
    "edit1009",
    "edit1010",
    "encrypt-names",
};

}  // namespace

CEncryptNamesDlg::CEncryptNamesDlg(QWidget* parent, FileDialogs& fileDialogs)
    : CNamesDlg(parent, kEncryptNames, fileDialogs) {}

void CEncryptNamesDlg::OnInitDialog() {
  PutFieldsOut();
  if (!m_strSource.empty()) Lock(SourceField(), m_sourceBrowse, NameText(m_strSource));
}

QString CEncryptNamesDlg::TargetInitialName() const {
  // Built from m_strSource as last taken in, so a source that was typed but not yet taken in is
  // not used here.
  return NameText(InitialCryptName(m_strSource));
}

}  // namespace quorvane
