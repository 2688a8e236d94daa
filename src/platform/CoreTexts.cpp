/*
 * Fills numbered holes in a text in a single pass over it.
 */
#include "platform/CoreTexts.h"

namespace quorvane {

std::string FillText(std::string_view text, std::initializer_list<std::string_view> values) {
  std::string filled;
  filled.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    // The hole's zero-based index: "%2" with two values gives 1. "%0", "%x" or a hole past the
    // values is copied unchanged.
    const auto hole = static_cast<std::size_t>(next - '1');
    if (text[i] == '%' && next >= '1' && next <= '9' && hole < values.size()) {
      filled += values.begin()[hole];
      ++i;
    } else {
      filled += text[i];
    }
  }
  return filled;
}

}  // namespace quorvane
