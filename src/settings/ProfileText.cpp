/*
 * Reads and edits INI profile text line by line, without building a tree. The text is split into
 * lines that keep their own endings. Header lines mark where sections begin, and each line inside
 * a section is tested on its own for a key. ProfileValue only reads. WithProfileValues copies
 * every original line, rewrites only the value part of lines whose value changes, and inserts one
 * block of missing keys, with a header when the section is absent. Lines that are not touched are
 * copied from the split, so they come back byte for byte.
 */
#include "settings/ProfileText.h"

#include <cstddef>

namespace quorvane {

namespace {

// Joining body and end over all lines gives back the input exactly.
struct Line {
  std::string_view body;  // without its line end
  std::string_view end;   // "\n", "\r\n" or empty on a last line without one
};

// Example: "a\r\nb\n" gives {"a", "\r\n"} and {"b", "\n"}; empty text gives no lines, and a final
// "\n" adds no empty line after it.
std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t next = text.find('\n', start);
    std::size_t bodyEnd = next == std::string_view::npos ? text.size() : next;
    const std::size_t stop = next == std::string_view::npos ? text.size() : next + 1;
    // A '\r' right before the split point joins the ending, so "a\r\n" ends in "\r\n".
    if (bodyEnd > start && text[bodyEnd - 1] == '\r') --bodyEnd;
    lines.push_back({text.substr(start, bodyEnd - start), text.substr(bodyEnd, stop - bodyEnd)});
    start = stop;
  }
  return lines;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

char Lower(char c) {
  // Folds ASCII only, so bytes above 0x7F must match exactly.
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Example: "options" matches "Options", but "Options " does not, so callers trim first.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// The section a header line opens, or nullopt for any other line.
std::optional<std::string_view> SectionName(std::string_view body) {
  body = Trim(body);
  // Example: "  [ Options ] x" gives "Options"; a header with no ']' takes everything after '[',
  // so "[Options" also gives "Options".
  if (body.empty() || body.front() != '[') return std::nullopt;
  body.remove_prefix(1);
  const std::size_t close = body.find(']');
  return Trim(close == std::string_view::npos ? body : body.substr(0, close));
}

struct KeyLine {
  std::string_view key;
  std::size_t valueStart;  // offset of the value's first byte after the blanks that follow '='
};

// The key is the trimmed text before the first '=', so it can be empty, as in "=x".
std::optional<KeyLine> KeyOf(std::string_view body) {
  const std::string_view trimmed = Trim(body);
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#' ||
      trimmed.front() == '[') {
    return std::nullopt;
  }
  const std::size_t equals = body.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  std::size_t valueStart = equals + 1;
  while (valueStart < body.size() && IsBlank(body[valueStart])) ++valueStart;
  return KeyLine{Trim(body.substr(0, equals)), valueStart};
}

bool IsQuote(char c) {
  return c == '"' || c == '\'';
}

std::string ValueOf(std::string_view body, const KeyLine& line) {
  std::string_view value = Trim(body.substr(line.valueStart));
  // Quotes go only as a matching pair around the trimmed value: "'a b'" gives "a b", while a lone
  // quote or a mismatched pair stays as it is.
  if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

// A value as written: on one line, in quotes where reading would otherwise lose blanks at its
// ends or a pair of quotes around it.
std::string Encoded(const std::string& value) {
  std::string line = value;
  for (char& c : line) {
    // Line breaks become spaces so that a value never spans lines; such a value reads back with
    // spaces.
    if (c == '\n' || c == '\r') c = ' ';
  }
  // Example: a value with a blank at either end gets double quotes around it, and so does a value
  // already wrapped in a matching pair, so that ValueOf strips only the added pair and returns the
  // value unchanged; "a b" stays bare.
  const bool quote =
      !line.empty() && (IsBlank(line.front()) || IsBlank(line.back()) ||
                        (line.size() >= 2 && IsQuote(line.front()) && line.back() == line.front()));
  if (!quote) return line;
  std::string quoted;
  quoted.append(1, '"').append(line).append(1, '"');
  return quoted;
}

// Where the first section of the name begins (its header's index) and ends (one past its last
// line), or nullopt.
std::optional<std::pair<std::size_t, std::size_t>> FindSection(const std::vector<Line>& lines,
                                                               std::string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto name = SectionName(lines[i].body);
    if (!name || !SameName(*name, section)) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && !SectionName(lines[end].body)) ++end;
    return std::make_pair(i, end);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ProfileValue(std::string_view text, std::string_view section,
                                        std::string_view key) {
  const std::vector<Line> lines = SplitLines(text);
  const auto found = FindSection(lines, section);
  if (!found) return std::nullopt;
  // Only the first line of the key counts; a later duplicate is ignored.
  for (std::size_t i = found->first + 1; i < found->second; ++i) {
    const auto line = KeyOf(lines[i].body);
    if (line && SameName(line->key, key)) return ValueOf(lines[i].body, *line);
  }
  return std::nullopt;
}

std::string WithProfileValues(std::string_view text, std::string_view section,
                              const ProfileValues& values) {
  const std::vector<Line> lines = SplitLines(text);
  // New lines end the way the file's first line does.
  const std::string newLineEnd = !lines.empty() && lines.front().end == "\r\n" ? "\r\n" : "\n";
  const auto found = FindSection(lines, section);

  std::vector<std::string> out;
  out.reserve(lines.size() + values.size() + 1);
  for (const Line& line : lines) out.push_back(std::string(line.body) + std::string(line.end));

  std::string added;
  // Without the section, the new block goes after the last line.
  std::size_t insertAt = out.size();  // before this line
  if (found) {
    insertAt = found->first + 1;
    for (std::size_t i = found->first + 1; i < found->second; ++i) {
      // New keys follow the section's last key line, ahead of any trailing comments or blank
      // lines; a section with no keys gets them right after its header.
      if (KeyOf(lines[i].body)) insertAt = i + 1;
    }
  } else {
    added.append("[").append(section).append("]").append(newLineEnd);
  }
  for (const auto& [key, value] : values) {
    bool present = false;
    if (found) {
      for (std::size_t i = found->first + 1; i < found->second && !present; ++i) {
        const auto line = KeyOf(lines[i].body);
        if (!line || !SameName(line->key, key)) continue;
        present = true;
        // A line whose value already reads as the new one is kept byte for byte, even when it uses
        // quotes or extra blanks.
        if (ValueOf(lines[i].body, *line) == value) continue;
        // Only the value part changes; the key's spelling, the blanks around '=' and the line
        // ending stay.
        out[i] = std::string(lines[i].body.substr(0, line->valueStart)) + Encoded(value) +
                 std::string(lines[i].end);
      }
    }
    // All missing keys, and a missing section's header, gather into one block in the order of
    // values.
    if (!present) added.append(key).append("=").append(Encoded(value)).append(newLineEnd);
  }
  if (!added.empty()) {
    // The line before the insertion ends before anything follows it.
    if (insertAt > 0 && lines[insertAt - 1].end.empty() && !out[insertAt - 1].empty() &&
        out[insertAt - 1].back() != '\n') {
      out[insertAt - 1] += newLineEnd;
    }
    // insertAt equals out.size() when the block is appended at the end.
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(insertAt), added);
  }
  std::string result;
  for (const std::string& line : out) result += line;
  return result;
}

}  // namespace quorvane
