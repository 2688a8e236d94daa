/*
 * Gives the shared names dialog the decrypting texts and ids, and at opening locks whichever
 * fields the caller or the options have already settled.
 */
#include "dialogs/CDecryptNamesDlg.h"

#include "dialogs/TextBytes.h"

namespace quorvane {
namespace {

const NamesTemplate kDecryptNames = {
    QT_TRANSLATE_NOOP("quorvane::CNamesDlg", "Specify File Names (Decrypting)"),
    QT_TRANSLATE_NOOP("quorvane::CNamesDlg", "File To Be Decrypted:"),
    QT_TRANSLATE_NOOP("quorvane::CNamesDlg", "Name of Decrypted Version Of File:"),
    QT_TRANSLATE_NOOP("quorvane::CNamesDlg", "Select File To Be Decrypted"),
    QT_TRANSLATE_NOOP("quorvane::CNamesDlg", "Select Name To Use For Decrypted File"),
    "edit1013",
    "edit1014",
    "decrypt-names",
};

}  // namespace

CDecryptNamesDlg::CDecryptNamesDlg(bool allowNewDecryptionName, QWidget* parent,
                                   FileDialogs& fileDialogs)
    : CNamesDlg(parent, kDecryptNames, fileDialogs),
      m_bAllowNewDecryptionName(allowNewDecryptionName) {}

void CDecryptNamesDlg::OnInitDialog() {
  PutFieldsOut();
  // Lock also takes both fields in, so when new names are refused m_strTarget ends up holding the
  // bytes of this note rather than a file name.
  if (!m_bAllowNewDecryptionName)
    Lock(TargetField(), m_targetBrowse, QString::fromLatin1(kRestoredName));
  // The source is locked after the target, so a preset source is put back into its field and taken
  // in again.
  if (!m_strSource.empty()) Lock(SourceField(), m_sourceBrowse, NameText(m_strSource));
}

}  // namespace quorvane
