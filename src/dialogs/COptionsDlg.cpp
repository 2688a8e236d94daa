/*
 * Builds the options dialog from its template, adding 16 rows for a note on the chosen method, and
 * ties each check box to an int member through the profile key table. At first showing the method
 * list is filled from kMethods, each box shows its member, and the method field is set from
 * EncryptionMethod; the note is redrawn whenever the method text changes. On OK the boxes are
 * written back as 0 or 1, and the method text is taken in and length-checked before the dialog
 * closes.
 */
#include "dialogs/COptionsDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <iterator>
#include <string_view>
#include <utility>

#include "dialogs/DialogKeys.h"
#include "dialogs/FieldExchange.h"
#include "dialogs/HelpWindow.h"
#include "dialogs/SimpleComboBox.h"
#include "dialogs/TextBytes.h"
#include "dialogs/TextFit.h"
#include "dialogs/Widgets.h"
#include "format/CryptMethod.h"
#include "settings/OptionKeys.h"

namespace quorvane {
namespace {

// Places a check box at template coordinates, then widens it to fit its text.
QCheckBox* AddCheckBox(QWidget* dialog, const DialogUnits& units, const char* objectName,
                       const QString& text, int x, int y, int width, int height) {
  auto* box = new QCheckBox(text, dialog);
  Place(box, units, objectName, x, y, width, height);
  FitWidthToText(box, units);
  return box;
}

}  // namespace

COptionsDlg::COptionsDlg(QWidget* parent) : QDialog(parent) {
  const DialogUnits units(font());
  // The template, with rows added under the method list for the note on the chosen method;
  // everything below them moves down by as much.
  constexpr int kNoteRows = 16;
  SetUpDialog(this, units, 295, 143 + kNoteRows, tr("Select Encryption and Decryption Options"));

  auto* ok = AddButton(this, units, "IDOK", tr("OK"), 250, 5, 36, 14);
  auto* cancel = AddButton(this, units, "IDCANCEL", tr("Cancel"), 250, 20, 36, 14);
  Place(new QGroupBox(tr("Encryption Options"), this), units, "encryptionGroup", 10, 5, 230,
        70 + kNoteRows);
  // Everything at or below the decryption group moves down by kNoteRows, and the encryption group
  // grows by the same amount to hold the note.
  Place(new QGroupBox(tr("Decryption Options"), this), units, "decryptionGroup", 10, 85 + kNoteRows,
        230, 35);
  auto* ask = AddCheckBox(this, units, "check1000",
                          tr("Bring up this dialog every time you Encrypt or Decrypt a file"), 47,
                          125 + kNoteRows, 200, 10);
  m_method = new SimpleComboBox(this);
  Place(m_method, units, "combo1002", 15, 30, 85, 40);
  m_method->Edit()->setObjectName(QStringLiteral("combo1002edit"));
  m_method->List()->setObjectName(QStringLiteral("combo1002list"));
  QLabel* methodLabel =
      AddLabel(this, units, "methodLabel", tr("Encryption Method:"), 15, 20, 62, 8);
  LabelField(methodLabel, m_method->Edit());
  // The list takes the field's accessible name as it stands after LabelField.
  m_method->List()->setAccessibleName(m_method->Edit()->accessibleName());
  auto* wipe =
      AddCheckBox(this, units, "check1003", tr("Wipe and Delete Original File"), 115, 20, 107, 10);
  auto* hidden =
      AddCheckBox(this, units, "check1004", tr("Mark Encrypted File as Hidden"), 115, 30, 113, 10);
  auto* force = AddCheckBox(this, units, "check1005", tr("Force .CRP Extention"), 115, 40, 84, 10);
  // The note sits at row 72, in the 16 rows added under the method list.
  m_methodNote = AddWrappedLabel(this, units, "methodNote", QString(), 15, 72, 220, 16);
  auto* remove = AddCheckBox(this, units, "check1006", tr("Delete Encrypted File When Done"), 20,
                             95 + kNoteRows, 124, 10);
  auto* allowNew = AddCheckBox(this, units, "check1007",
                               tr("Allow Decryption To File With Different Name Than Original"), 20,
                               105 + kNoteRows, 202, 10);
  auto* stats =
      AddCheckBox(this, units, "check1008", tr("Show Stats When Complete"), 115, 50, 105, 10);
  SetTabOrder({ok, cancel, ask, m_method->Edit(), wipe, hidden, force, remove, allowNew, stats});

  // The check box of each flag, by its profile key; the key table gives the fields and their order.
  const std::pair<std::string_view, QCheckBox*> boxes[] = {
      {"AllowNewDecryptionName", allowNew},
      {"AlwaysAskOptions", ask},
      {"AlwaysShowStats", stats},
      {"DeleteCryptAfterDecryption", remove},
      {"ForceCryptToHaveCRPExtention", force},
      {"MarkCryptAsHiddenFile", hidden},
      {"WipeandDeleteOriginalFile", wipe},
  };
  // m_flags is filled in the key table's order, not this array's; the assert checks that the
  // number of matches equals the slots in m_flags.
  std::size_t flags = 0;
  for (const OptionKey& key : kOptionKeys) {
    if (key.type != OptionKey::Type::Flag) continue;
    for (const auto& [name, box] : boxes) {
      if (name == key.name) m_flags[flags++] = {key.flag, box};
    }
  }
  Q_ASSERT(flags == std::size(m_flags));
  // The method starts empty. A caller sets it between construction and the first showing, when
  // OnInitDialog reads it.
  EncryptionMethod.clear();

  FitDialogToTexts(this, units);

  connect(m_method->Edit(), &QLineEdit::textChanged, this, &COptionsDlg::ShowMethodNote);
  ReturnPressesTheDefaultButton(this);
  AddHelpKey(this, QStringLiteral("options"));
  ok->setDefault(true);
  ok->setFocus(Qt::OtherFocusReason);
  connect(ok, &QPushButton::clicked, this, &COptionsDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &COptionsDlg::reject);
}

int COptionsDlg::exec() {
  // As in showEvent, OnInitDialog runs first, and its flag makes the second call a no-op, so
  // members set after construction are read once, just before the first showing.
  OnInitDialog();
  return QDialog::exec();
}

void COptionsDlg::showEvent(QShowEvent* event) {
  OnInitDialog();
  QDialog::showEvent(event);
}

void COptionsDlg::OnInitDialog() {
  if (m_initialised) return;
  m_initialised = true;
  // The method names are not translated: the chosen one is stored in the profile as it reads.
  QStringList methods;
  for (const MethodEntry& entry : kMethods) {
    methods << QString::fromLatin1(entry.profileName.data(),
                                   static_cast<qsizetype>(entry.profileName.size()));
  }
  m_method->AddItems(methods);
  // A keyed method is the one kind that protects a file; the list says so where the choice is
  // made.
  for (int row = 0; row < static_cast<int>(kMethods.size()); ++row) {
    // Rows match kMethods one for one, because AddItems got the names in that same order.
    if (!kMethods[static_cast<std::size_t>(row)].keyed) continue;
    m_method->List()->item(row)->setToolTip(
        tr("Recommended: the only method that protects the file (a key from the password, "
           "authenticated encryption). The others are kept for crypts of the original program."));
  }
  for (Flag& flag : m_flags) {
    // Each slot holds a pointer to an int member, and the value is read and repaired through it.
    int& value = this->*flag.field;
    // Both 1 and 2 show as checked, and OK later writes 2 back as 1. Any other value shows
    // unchecked and is reset to 0 here, so a stored 5 becomes 0 even if the dialog is cancelled.
    flag.box->setChecked(value == 1 || value == 2);
    if (value != 0 && value != 1 && value != 2) value = 0;
  }
  const QString method = DisplayText(EncryptionMethod);
  const int index = m_method->FindPrefix(method);
  // When FindPrefix finds an entry, the field is emptied and that entry selected. Otherwise the
  // stored text is shown as it is with no entry selected, so a method that is not listed stays
  // visible.
  if (index >= 0) {
    PutText(m_method->Edit(), QString(), kMethodLimit);
    m_method->SetCurrentIndex(index);
  } else {
    PutText(m_method->Edit(), method, kMethodLimit);
    m_method->SetCurrentIndex(-1);
  }
  ShowMethodNote();
}

void COptionsDlg::ShowMethodNote() {
  // The text is looked up as it would be taken in at OK, so the note describes the method that
  // would be saved.
  const MethodEntry* method = FindMethodByName(TakeTextBytes(m_method->Text(), EncryptionMethod));
  const QString name = method ? QString::fromLatin1(method->cliWord.data(),
                                                    static_cast<qsizetype>(method->cliWord.size()))
                              : QString();
  if (!method) {
    m_methodNote->setText(tr("No method has this name: Strong is used, which protects the file."));
  } else if (method->keyed) {
    m_methodNote->setText(tr("%1 protects the file: only its password opens it.").arg(name));
  } else {
    m_methodNote->setText(
        tr("%1 does not protect the file: anyone who knows the format can read it.").arg(name));
  }
}

void COptionsDlg::accept() {
  // The boxes and the method text are written to the members before the length check, so a refused
  // method keeps the dialog open with the members already updated.
  for (const Flag& flag : m_flags) this->*flag.field = flag.box->isChecked() ? 1 : 0;
  EncryptionMethod = TakeTextBytes(m_method->Text(), EncryptionMethod);
  if (!CheckLength(this, m_method->Edit(), kMethodLimit)) return;
  QDialog::accept();
}

}  // namespace quorvane
