/*
 * Lays dialogs out from templates given in dialog units. DialogUnits derives a base width and
 * height from a font and scales unit coordinates to pixels. The Add helpers create each control as
 * a child of the dialog, name it and place it; fixed labels are also widened to fit their text.
 * LabelField and SetTabOrder add keyboard and screen-reader wiring once the controls exist.
 */
#include "dialogs/Widgets.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QWidget>

#include "dialogs/TextFit.h"

namespace quorvane {
namespace {

// Rounds a * b / c to the nearest integer, halves away from zero, for non-negative a and b.
int MulDiv(int a, int b, int c) {
  // For example, MulDiv(5, 7, 4) is 8.75 exactly and gives (70+4)/8 = 9; MulDiv(2, 3, 4) is 1.5
  // and gives (12+4)/8 = 2.
  return (2 * a * b + c) / (2 * c);
}

}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  // The average width is that of the 52 letters, rounded, as the templates were drawn with.
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // This rounds the width divided by 52: a width of 338 gives 338/26 = 13, then (13+1)/2 = 7.
  m_baseWidth = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
  m_baseHeight = metrics.height();
  // Bases are at least 1, so X and Y never map every unit count to 0.
  if (m_baseWidth < 1) m_baseWidth = 1;
  if (m_baseHeight < 1) m_baseHeight = 1;
}

DialogUnits::DialogUnits(int baseWidth, int baseHeight)
    : m_baseWidth(baseWidth), m_baseHeight(baseHeight) {}

int DialogUnits::X(int units) const {
  // With a base width of 7, 5 units come to 9 pixels.
  return MulDiv(units, m_baseWidth, 4);
}
int DialogUnits::Y(int units) const {
  // With a height of 16, 8 units come to 16 pixels, one full character height.
  return MulDiv(units, m_baseHeight, 8);
}

QRect DialogUnits::Rect(int x, int y, int width, int height) const {
  return QRect(X(x), Y(y), X(width), Y(height));
}

QSize DialogUnits::Size(int width, int height) const {
  return QSize(X(width), Y(height));
}

void SetUpDialog(QWidget* dialog, const DialogUnits& units, int width, int height,
                 const QString& title) {
  // The size is fixed, and Widen later resizes it only through setFixedSize again.
  dialog->setFixedSize(units.Size(width, height));
  dialog->setWindowTitle(title);
}

void Place(QWidget* control, const DialogUnits& units, const char* objectName, int x, int y,
           int width, int height) {
  control->setObjectName(QString::fromLatin1(objectName));
  control->setGeometry(units.Rect(x, y, width, height));
}

QPushButton* AddButton(QWidget* dialog, const DialogUnits& units, const char* objectName,
                       const QString& text, int x, int y, int width, int height) {
  auto* button = new QPushButton(text, dialog);
  Place(button, units, objectName, x, y, width, height);
  return button;
}

namespace {

QLabel* NewLabel(QWidget* dialog, const DialogUnits& units, const char* objectName,
                 const QString& text, int x, int y, int width, int height) {
  // The dialog is the parent, so Qt deletes the label along with it.
  auto* label = new QLabel(text, dialog);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Plain text keeps markup characters literal, matching the plain measurement in LabelShortfall.
  label->setTextFormat(Qt::PlainText);
  Place(label, units, objectName, x, y, width, height);
  return label;
}

}  // namespace

QLabel* AddLabel(QWidget* dialog, const DialogUnits& units, const char* objectName,
                 const QString& text, int x, int y, int width, int height) {
  QLabel* label = NewLabel(dialog, units, objectName, text, x, y, width, height);
  // Fitting happens at creation, so RightLimit only sees the siblings created before this label.
  FitWidthToText(label, units);
  return label;
}

QLabel* AddWrappedLabel(QWidget* dialog, const DialogUnits& units, const char* objectName,
                        const QString& text, int x, int y, int width, int height) {
  QLabel* label = NewLabel(dialog, units, objectName, text, x, y, width, height);
  // There is no fitting step, because TextShortfall returns 0 for a wrapping label.
  label->setWordWrap(true);
  return label;
}

QLabel* AddSunkenLabel(QWidget* dialog, const DialogUnits& units, const char* objectName, int x,
                       int y, int width, int height) {
  QLabel* label = NewLabel(dialog, units, objectName, QString(), x, y, width, height);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setLineWidth(1);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The height grows before the size is pinned below, so the pinned size includes it.
  FitHeightToFont(label);
  // The value can be selected and copied, with the mouse or the keyboard.
  label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  label->setFocusPolicy(Qt::StrongFocus);  // Tab reaches it, for keyboard copying
  // The text is clipped by the control, never widens it.
  label->setMinimumSize(label->size());
  // Equal minimum and maximum make LabelShortfall return 0, so FitDialogToTexts leaves this label
  // alone.
  label->setMaximumSize(label->size());
  return label;
}

void FitHeightToFont(QFrame* control) {
  // For example, a font height of 16 with a 1-pixel frame needs 18.
  const int needed = control->fontMetrics().height() + 2 * control->frameWidth();
  if (control->height() < needed) control->resize(control->width(), needed);
}

QLineEdit* AddEdit(QWidget* dialog, const DialogUnits& units, const char* objectName, int x, int y,
                   int width, int height) {
  auto* edit = new QLineEdit(dialog);
  Place(edit, units, objectName, x, y, width, height);
  return edit;
}

void LabelField(QLabel* label, QWidget* field) {
  label->setBuddy(field);
  QString name = label->text();
  // Each '&' not followed by another '&' is removed: "&Name:" becomes "Name:", and "&&" becomes a
  // single literal "&".
  name.remove(QRegularExpression(QStringLiteral("&(?!&)")));
  name = name.trimmed();
  if (name.endsWith(u':')) name.chop(1);
  field->setAccessibleName(name);
}

void SetTabOrder(std::initializer_list<QWidget*> controls) {
  QWidget* previous = nullptr;
  for (QWidget* control : controls) {
    // Each control is chained after the one before it; a list of fewer than two sets nothing.
    if (previous) QWidget::setTabOrder(previous, control);
    previous = control;
  }
}

}  // namespace quorvane
