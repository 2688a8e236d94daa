#include "cli/Listings.h"

#include <array>
#include <cstdio>
#include <utility>

#include "cli/ConsoleText.h"
#include "format/CryptMethod.h"
#include "format/Windows1252.h"
#include "settings/OptionKeys.h"

namespace quorvane {

namespace {

// The length of the valid UTF-8 sequence that starts at text[i], or 0 when none does.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  // E0 needs A0..BF as its second byte, so E0 80 80 is refused as an overlong form.
  unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  // A sequence cut off at the end of the text is refused.
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  // Only the second byte has a narrowed range; the third and fourth need only be continuation
  // bytes.
  for (std::size_t k = 2; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  }
  return length;
}

}  // namespace

std::string JsonString(std::string_view bytes) {
  std::string out = "\"";
  for (std::size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\b':
          out += "\\b";
          break;
        case '\f':
          out += "\\f";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
          } else {
            out += static_cast<char>(c);
          }
      }
      ++i;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(bytes, i);
    // Only the bad lead byte is replaced and scanning resumes at the next byte, e.g. "\xC3(" gives
    // U+FFFD then "(".
    if (length == 0) {
      out += "\xEF\xBF\xBD";  // U+FFFD REPLACEMENT CHARACTER
      ++i;
    } else if (c == 0xC2 && static_cast<unsigned char>(bytes[i + 1]) < 0xA0) {
      // A C1 control (U+0080 to U+009F): escaped like the other controls, so the text never
      // carries a terminal sequence.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(bytes[i + 1]));
      out += escape;
      i += length;
    } else {
      out.append(bytes.substr(i, length));
      i += length;
    }
  }
  out += '"';
  return out;
}

namespace {

// The method as JSON gives it: the statistics label, except that Strong is named by its
// method name alone, as -m takes it.
std::string JsonMethod(int methodByte) {
  return methodByte == MethodStrong ? std::string("Strong") : MethodLabel(methodByte);
}

// File breaks out to the shared return, so it and any value outside the three cases give "file".
const char* JsonContents(CryptContents contents) {
  switch (contents) {
    case CryptContents::File:
      break;
    case CryptContents::Stream:
      return "stream";
    case CryptContents::Folder:
      return "folder";
  }
  return "file";
}

}  // namespace

// indent pads every line of the object; at indent 2 the braces get two blanks and the fields four.
std::string StatisticsJson(const CryptStatistics& statistics, int indent) {
  const std::string pad(static_cast<std::size_t>(indent), ' ');
  const std::array<std::pair<const char*, std::string>, 8> fields{{
      {"crypt_name", JsonString(statistics.cryptName)},
      {"crypt_size", std::to_string(statistics.cryptSize)},
      {"original_name", JsonString(OriginalNameLabel(statistics))},
      {"original_size", std::to_string(statistics.originalSize)},
      {"method", JsonString(JsonMethod(statistics.method))},
      {"header_size", std::to_string(statistics.headerSize)},
      {"version", JsonString(VersionLabel(statistics.version))},
      {"contents", JsonString(JsonContents(statistics.contents))},
  }};
  std::string out = pad + "{\n";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    out += pad + "  \"" + fields[i].first + "\": " + fields[i].second;
    // A comma follows every field but the last.
    out += i + 1 < fields.size() ? ",\n" : "\n";
  }
  out += pad + "}";
  return out;
}

std::string StatisticsListJson(const std::vector<CryptStatistics>& list, bool asArray) {
  // Without asArray only the first statistics object is written, and nothing at all when the list
  // is empty.
  if (!asArray) return list.empty() ? std::string() : StatisticsJson(list.front()) + "\n";
  if (list.empty()) return "[]\n";
  std::string out = "[\n";
  for (std::size_t i = 0; i < list.size(); ++i) {
    out += StatisticsJson(list[i], 2);
    out += i + 1 < list.size() ? ",\n" : "\n";
  }
  out += "]\n";
  return out;
}

std::string OptionsJson(const AppOptions& options) {
  std::string out = "{\n";
  for (std::size_t i = 0; i < kOptionKeys.size(); ++i) {
    const OptionKey& key = kOptionKeys[i];
    out += "  \"" + std::string(key.name) + "\": ";
    // A flag is written as a number by std::to_string, a text value as an escaped JSON string.
    out += key.type == OptionKey::Type::Flag ? std::to_string(options.*key.flag)
                                             : JsonString(options.*key.text);
    out += i + 1 < kOptionKeys.size() ? ",\n" : "\n";
  }
  out += "}\n";
  return out;
}

std::string OptionsText(const AppOptions& options) {
  std::string out;
  for (const OptionKey& key : kOptionKeys) {
    out += key.name;
    out += '=';
    // The key=value form uses OneLine instead of JSON escaping, so a value with a line break
    // cannot split its line.
    out += key.type == OptionKey::Type::Flag ? std::to_string(options.*key.flag)
                                             : OneLine(options.*key.text);
    out += '\n';
  }
  return out;
}

std::string StatisticsText(const CryptStatistics& statistics) {
  const std::array<std::pair<const char*, std::string>, 7> rows{{
      {"Crypt Name:", statistics.cryptName},
      {"Crypt Size (bytes):", std::to_string(statistics.cryptSize)},
      {"Original Name:", OriginalNameLabel(statistics)},
      {"Original Size (bytes):", std::to_string(statistics.originalSize)},
      {"Encryption Method:", MethodLabel(statistics.method)},
      {"Header Size:", std::to_string(statistics.headerSize)},
      {"Quorvane Version:", VersionLabel(statistics.version)},
  }};
  // "Original Size (bytes):" has 22 characters; a label longer than the column would be cut by the
  // resize.
  constexpr std::size_t kLabelColumn = 24;  // the longest label and two blanks
  std::string out;
  for (const auto& [label, value] : rows) {
    std::string row = label;
    row.resize(kLabelColumn, ' ');
    // Only the value is passed through OneLine; the labels are fixed text.
    out += row + OneLine(value) + '\n';
  }
  return out;
}

}  // namespace quorvane
