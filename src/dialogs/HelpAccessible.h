#pragma once

namespace quorvane {

// Lets screen readers read the guide's window as a document: its parts are the guide's headings,
// paragraphs and links, in reading order, each named by its text, and a link can be followed
// (Qt's own text browser shows itself as one block of text). Installed once, before the first
// help window is shown.
void InstallHelpAccessibility();

}  // namespace quorvane
