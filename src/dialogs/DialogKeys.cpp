/*
 * An event filter owned by the dialog sits on each check box present when
 * ReturnPressesTheDefaultButton runs; boxes added later are not covered.
 */
#include "dialogs/DialogKeys.h"

#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

namespace quorvane {
namespace {

class ReturnKeeper : public QObject {
 public:
  explicit ReturnKeeper(QDialog* dialog) : QObject(dialog), m_dialog(dialog) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
      return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool isReturn = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // The keypad modifier is ignored, so keypad Enter counts as plain Return; any other modifier
    // lets the key through to the box.
    const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (!isReturn || modifiers != Qt::NoModifier) return QObject::eventFilter(watched, event);
    // The release is taken too, so the box never sees half a press.
    if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) {
      // Clicks the first default button found that is enabled and visible; with none, the key is
      // still swallowed. An auto-repeated press clicks nothing.
      for (QPushButton* button : m_dialog->findChildren<QPushButton*>()) {
        if (button->isDefault() && button->isEnabled() && button->isVisible()) {
          button->click();
          break;
        }
      }
    }
    return true;
  }

 private:
  QDialog* m_dialog;
};

}  // namespace

void ReturnPressesTheDefaultButton(QDialog* dialog) {
  auto* keeper = new ReturnKeeper(dialog);
  for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) box->installEventFilter(keeper);
}

}  // namespace quorvane
