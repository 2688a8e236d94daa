#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Marks a text that the program's core shows a person. The translation tools read the marks in
// every folder of the program (context "Core"), so the catalogue holds exactly the texts the
// code can show; the window translates a text when it shows it. The text stays the English one.
#define QUORVANE_TEXT(context, text) text

namespace quorvane {

// The text with %1, %2, ... replaced by the values in order, all at once (a value that holds
// "%2" stays as it is). A hole without a value is left as it stands.
std::string FillText(std::string_view text, std::initializer_list<std::string_view> values);

}  // namespace quorvane
