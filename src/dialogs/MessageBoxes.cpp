#include "dialogs/MessageBoxes.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace quorvane {
namespace {

QMessageBox::Icon QtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Stop:
      return QMessageBox::Critical;
    case MessageIcon::Exclamation:
      return QMessageBox::Warning;
    case MessageIcon::Information:
      return QMessageBox::Information;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

void ShowMessage(QWidget* owner, const QString& text, MessageIcon icon) {
  QMessageBox box(QtIcon(icon), QString::fromLatin1(kApplicationTitle), text, QMessageBox::Ok,
                  owner);
  box.setObjectName(QStringLiteral("messageBox"));
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

namespace {

// A modal box with two buttons; true when the first (affirmative) one was pressed.
bool AskTwoWay(QWidget* owner, const QString& text, QMessageBox::Icon icon,
               QMessageBox::StandardButton yes, QMessageBox::StandardButton no,
               QMessageBox::StandardButton byDefault) {
  QMessageBox box(icon, QString::fromLatin1(kApplicationTitle), text, yes | no, owner);
  box.setObjectName(QStringLiteral("messageBox"));
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(byDefault);
  box.setEscapeButton(no);
  return box.exec() == yes;
}

}  // namespace

bool AskOkCancel(QWidget* owner, const QString& text) {
  return AskTwoWay(owner, text, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Cancel,
                   QMessageBox::Ok);
}

bool AskYesNo(QWidget* owner, const QString& text) {
  return AskTwoWay(owner, text, QMessageBox::Question, QMessageBox::Yes, QMessageBox::No,
                   QMessageBox::No);
}

QMessageBox::StandardButton AskYesNoCancel(QWidget* owner, const QString& text) {
  QMessageBox box(QMessageBox::Question, QString::fromLatin1(kApplicationTitle), text,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner);
  box.setObjectName(QStringLiteral("messageBox"));
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::Cancel);
  const int answer = box.exec();
  return answer == QMessageBox::Yes || answer == QMessageBox::No
             ? static_cast<QMessageBox::StandardButton>(answer)
             : QMessageBox::Cancel;
}

void RefuseTooLong(QWidget* owner, int maxCharacters) {
  ShowMessage(owner,
              QCoreApplication::translate("Core", "Please enter no more than %1 characters.")
                  .arg(maxCharacters),
              MessageIcon::Exclamation);
}

}  // namespace quorvane
