/*
 * Builds the About box: the document icon, a version line naming the short version and the pointer
 * width, and an OK button. Controls are placed in dialog units and the dialog is then fitted to
 * its texts.
 */
#include "app/CAboutDlg.h"

#include <QLabel>
#include <QPushButton>

#include "app/IconArt.h"
#include "dialogs/HelpWindow.h"
#include "dialogs/TextFit.h"
#include "dialogs/Widgets.h"
#include "platform/QuorvaneVersion.h"

namespace quorvane {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("CAboutDlg");
  const DialogUnits units(font());
  // The layout is 275 × 53 dialog units before FitDialogToTexts adjusts it.
  SetUpDialog(this, units, 275, 53, tr("About %1").arg(QString::fromLatin1(kNameAndVersion)));

  auto* icon = new QLabel(this);
  Place(icon, units, "icon129", 11, 17, 20, 20);
  const QSize iconSize(32, 32);
  icon->setPixmap(DocumentIcon().pixmap(iconSize, devicePixelRatioF()));
  icon->setAlignment(Qt::AlignCenter);

  AddLabel(this, units, "static1", VersionLine(), 40, 10, 170, 8);

  QPushButton* ok = AddButton(this, units, "IDOK", tr("OK"), 218, 7, 50, 14);
  FitDialogToTexts(this, units);
  AddHelpKey(this, QString());
  ok->setDefault(true);
  ok->setFocus();
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QString CAboutDlg::VersionLine() {
  // sizeof(void*) * 8 gives 64 on a 64-bit build and 32 on a 32-bit one.
  return tr("Quorvane Version %1 %2 bit for Linux")
      .arg(QString::fromLatin1(kShortVersion))
      .arg(sizeof(void*) * 8);
}

}  // namespace quorvane
