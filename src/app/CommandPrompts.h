#pragma once

#include <QString>

namespace quorvane {

// The string table's prompt of a command, in English: the status-bar text, a "\n", then the
// tooltip. Empty for a command without a prompt.
const char* CommandPrompt(int commandId);

// The prompt in the user's language. The part before "\n": shown in the status bar while the
// item is selected or pointed at.
QString StatusPrompt(int commandId);
// The part after "\n": the toolbar button's tooltip; empty when there is none.
QString ToolTipText(int commandId);

}  // namespace quorvane
