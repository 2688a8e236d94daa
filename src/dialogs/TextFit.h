#pragma once

class QWidget;

namespace quorvane {

class DialogUnits;

// How many pixels a control lacks to show its whole text as the style draws it: a button's text
// keeps the style's margin off its edges; a label, a check box and a group box's title need
// their text's width. 0 when the text fits, for a label that wraps and for a label whose width
// is fixed (a value or a path, clipped on purpose).
int TextShortfall(const QWidget* control);

// Widens a label or check box to the width its text needs, never past the dialog's right edge
// less the 5-unit margin of the templates, nor to within 5 units of a control already placed to
// its right on the same rows (it would lie over it and take its clicks), nor to within 5 units of
// the right edge of a group box around it, and never narrower than its template width.
void FitWidthToText(QWidget* control, const DialogUnits& units);

// Makes every text of a finished dialog fit. Labels and check boxes first take the free room to
// their right; where that is not enough, and always for buttons, the control widens and
// everything to its right moves over by as much: the group boxes it lies in widen, and so does
// the dialog. Buttons of one column widen together. A text that fits changes nothing, so a
// dialog whose texts all fit keeps its template places.
void FitDialogToTexts(QWidget* dialog, const DialogUnits& units);

}  // namespace quorvane
