/*
 * Measures how many pixels each control's text lacks inside the room its style gives it, and
 * widens controls to make up that difference. TextShortfall hands each widget type to its own
 * measure. FitWidthToText grows one control into free room bounded by RightLimit. FitDialogToTexts
 * walks a dialog's direct children from left to right and calls Widen where free room is not
 * enough; Widen shifts what lies further right and grows the dialog. Geometry is changed in place,
 * so each later control is measured where the earlier steps have already moved it.
 */
#include "dialogs/TextFit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <vector>

#include "dialogs/Widgets.h"

namespace quorvane {
namespace {

// The style option is set up as the button would paint, including the auto-default feature, so
// that the contents rect matches the frame actually drawn. The result is the mnemonic-aware text
// width less that rect less the style's button margin.
int ButtonShortfall(const QPushButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  if (button->autoDefault() || button->isDefault())
    option.features |= QStyleOptionButton::AutoDefaultButton;
  const QStyle* style = button->style();
  const int room = style->subElementRect(QStyle::SE_PushButtonContents, &option, button).width() -
                   style->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
  return button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width() - room;
}

int CheckBoxShortfall(const QCheckBox* box) {
  QStyleOptionButton option;
  option.initFrom(box);
  option.text = box->text();
  // The contents rect of a check box lies beside its indicator, so only the text's own room is
  // compared.
  const int room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
  return box->fontMetrics().size(Qt::TextShowMnemonic, box->text()).width() - room;
}

int GroupTitleShortfall(const QGroupBox* group) {
  QStyleOptionGroupBox option;
  option.initFrom(group);
  option.text = group->title();
  option.textAlignment = group->alignment();
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  const QRect title =
      group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
  // The title keeps as much room after it as the style leaves before it.
  return title.left() + title.width() + title.left() - group->width();
}

int LabelShortfall(const QLabel* label) {
  if (label->wordWrap() || label->text().isEmpty() || label->maximumWidth() == label->width())
    return 0;
  const QFontMetrics metrics = label->fontMetrics();
  int room = label->contentsRect().width() - 2 * label->margin();
  // A negative indent is taken as half an 'x' for a framed label and 0 otherwise; that indent only
  // eats room when the text is not centred.
  const int indent = label->indent() >= 0      ? label->indent()
                     : label->frameWidth() > 0 ? metrics.horizontalAdvance(u'x') / 2
                                               : 0;
  if (!(label->alignment() & Qt::AlignHCenter)) room -= indent;
  return metrics.size(0, label->text()).width() - room;
}

// The right edge (exclusive) a control may widen to; see FitWidthToText.
int RightLimit(const QWidget* control, const DialogUnits& units) {
  const QWidget* dialog = control->parentWidget();
  const QRect own = control->geometry();
  // A control with no parent has nothing to measure against, so its current right edge is the
  // limit and it cannot grow.
  if (!dialog) return own.x() + own.width();
  int limit = dialog->width() - units.X(5);
  for (const QWidget* other : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (other == control) continue;
    const QRect place = other->geometry();
    // A group box limits only the controls whose centre lies inside it; any other group box is
    // skipped.
    if (qobject_cast<const QGroupBox*>(other)) {
      if (place.contains(own.center())) limit = qMin(limit, place.x() + place.width() - units.X(5));
      continue;
    }
    // The two controls overlap vertically, and the other one starts at or to the right of this
    // control's last pixel column.
    const bool sameRows = place.top() <= own.bottom() && own.top() <= place.bottom();
    if (sameRows && place.left() >= own.right()) limit = qMin(limit, place.left() - units.X(5));
  }
  return limit;
}

// Widens the controls, which share their right edge, by extra pixels: what lies to the right of
// that edge moves over, a group box across it widens, and so does the dialog.
void Widen(QWidget* dialog, const std::vector<QWidget*>& controls, int extra) {
  // The first control's right edge stands for all of them, since a column shares one edge.
  const int edge = controls.front()->x() + controls.front()->width();
  for (QWidget* other : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (std::find(controls.begin(), controls.end(), other) != controls.end()) {
      other->resize(other->width() + extra, other->height());
    } else if (other->x() >= edge) {
      other->move(other->x() + extra, other->y());
    } else if (qobject_cast<QGroupBox*>(other) && other->x() + other->width() > edge) {
      other->resize(other->width() + extra, other->height());
    }
  }
  // The dialog was given a fixed size by SetUpDialog, so it is resized the same way.
  dialog->setFixedSize(dialog->width() + extra, dialog->height());
}

}  // namespace

int TextShortfall(const QWidget* control) {
  int shortfall = 0;
  if (const auto* button = qobject_cast<const QPushButton*>(control)) {
    shortfall = ButtonShortfall(button);
  } else if (const auto* box = qobject_cast<const QCheckBox*>(control)) {
    shortfall = CheckBoxShortfall(box);
  } else if (const auto* group = qobject_cast<const QGroupBox*>(control)) {
    shortfall = GroupTitleShortfall(group);
  } else if (const auto* label = qobject_cast<const QLabel*>(control)) {
    shortfall = LabelShortfall(label);
  }
  // Negative values, meaning spare room, become 0, so callers only ever see a need to grow.
  return std::max(shortfall, 0);
}

void FitWidthToText(QWidget* control, const DialogUnits& units) {
  // For example, width 100, shortfall 30 and limit 120 from x give min(130, 120) = 120. The check
  // below means a control never shrinks.
  const int wanted = std::min(control->width() + TextShortfall(control),
                              RightLimit(control, units) - control->x());
  if (wanted > control->width()) control->resize(wanted, control->height());
}

void FitDialogToTexts(QWidget* dialog, const DialogUnits& units) {
  auto controls = dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  // Sorting left to right lets a control widen before the controls to its right are measured,
  // after they have moved.
  std::stable_sort(controls.begin(), controls.end(),
                   [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
  for (QWidget* control : controls) {
    if (TextShortfall(control) == 0) continue;
    std::vector<QWidget*> column = {control};
    if (qobject_cast<QPushButton*>(control)) {
      // The buttons at the same place across and as wide stand in one column.
      for (QWidget* other : controls) {
        if (other != control && qobject_cast<QPushButton*>(other) && other->x() == control->x() &&
            other->width() == control->width())
          column.push_back(other);
      }
    } else {
      // Buttons skip the free-room step and always go through Widen. For other controls, whatever
      // shortfall remains after fitting is measured again below.
      FitWidthToText(control, units);
    }
    int extra = 0;
    // The column widens by its largest need: OK needing 4 and Cancel needing 10 both grow by 10.
    // After that every member fits, so a later pass over a member finds a shortfall of 0 and skips
    // it.
    for (const QWidget* member : column) extra = std::max(extra, TextShortfall(member));
    if (extra > 0) Widen(dialog, column, extra);
  }
}

}  // namespace quorvane
