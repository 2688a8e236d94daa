#pragma once

class QDialog;

namespace quorvane {

// Makes Return and Enter press the dialog's default button also from its check boxes, under
// every platform theme: GTK's makes them toggle a focused check box, which would change an
// option unseen where the user meant OK. Space still toggles the box. Call once the dialog's
// controls exist.
void ReturnPressesTheDefaultButton(QDialog* dialog);

}  // namespace quorvane
