#pragma once

#include <QString>
#include <string>

namespace quorvane {

// A text the operations handed to the window (a message, a meter's caption, a statistics
// value), in the user's language. The operations speak English; their texts are the keys of
// the translation context "Core". A text made of a fixed text and names (a file error, the
// wipe's pass) is matched against the fixed texts with their %1, %2 holes, and translated
// around the names, which stay as they are. A text with no translation is shown as it came.
QString CoreText(const std::string& text);

}  // namespace quorvane
