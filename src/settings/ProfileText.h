#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane {

// The text of an INI profile, read and changed the way the classic profile functions do it.
// "[Name]" lines open sections and "key=value" lines hold values; section and key names compare
// without regard to ASCII case, around them and around a value blanks do not count, and a value
// in a pair of matching quotes loses them. Only the first section of a name and the first line
// of a key in it count. Lines starting with ';' or '#' are comments. Values are bytes, never
// unescaped.

// The value of key in section, or nullopt when either is absent.
std::optional<std::string> ProfileValue(std::string_view text, std::string_view section,
                                        std::string_view key);

using ProfileValues = std::vector<std::pair<std::string, std::string>>;

// The text with each key of values set in section, and nothing else changed: a key whose value
// already reads as the new one keeps its line byte for byte, another keeps its spelling and
// gets the new value, a missing key is added after the section's last value (in the order
// given), and a missing section is added at the end. Comments, other sections, blank lines and
// line ends stay.
std::string WithProfileValues(std::string_view text, std::string_view section,
                              const ProfileValues& values);

}  // namespace quorvane
