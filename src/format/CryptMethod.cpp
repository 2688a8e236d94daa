/*
 * Looks up rows of kMethods by header number, by CLI word or by options' method name, and joins
 * CLI words for help texts. Comparisons fold case byte by byte with std::tolower.
 */
#include "format/CryptMethod.h"

#include <cctype>
#include <vector>

namespace quorvane {

namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Casting to unsigned char keeps bytes above 0x7F within the range std::tolower accepts.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  if (part.size() > text.size()) return false;
  // Testing at + part.size() <= text.size() avoids unsigned wrap-around; an empty part matches at
  // position 0.
  for (std::size_t at = 0; at + part.size() <= text.size(); ++at) {
    if (EqualIgnoringCase(text.substr(at, part.size()), part)) return true;
  }
  return false;
}

}  // namespace

const MethodEntry* FindMethod(int methodNumber) {
  for (const MethodEntry& entry : kMethods) {
    if (entry.number == methodNumber) return &entry;
  }
  return nullptr;
}

const MethodEntry* FindMethodByWord(std::string_view word) {
  for (const MethodEntry& entry : kMethods) {
    if (EqualIgnoringCase(word, entry.cliWord)) return &entry;
  }
  return nullptr;
}

std::string MethodWords(MethodsWanted wanted, std::string_view separator,
                        std::string_view lastSeparator) {
  std::vector<std::string_view> words;
  // Keyed methods come first, then unkeyed, each in table order: All gives Strong, then Quick,
  // Secure, Maximum and Trashed.
  for (const bool keyed : {true, false}) {
    if ((wanted == MethodsWanted::Keyed && !keyed) || (wanted == MethodsWanted::Unkeyed && keyed)) {
      continue;
    }
    for (const MethodEntry& entry : kMethods) {
      if (entry.keyed == keyed) words.push_back(entry.cliWord);
    }
  }
  std::string joined;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // With ", " and " or " the result is "Strong, Quick, Secure, Maximum or Trashed"; a single
    // word gets no separator.
    if (i > 0) joined += i + 1 == words.size() ? lastSeparator : separator;
    joined += words[i];
  }
  return joined;
}

CryptMethod MethodNumberFromName(std::string_view methodName) {
  // Tested in the list's order, a later match overwriting an earlier one. Trashed is matched by
  // any name that contains "Trash"; the others only by their whole name.
  CryptMethod method = MethodNone;
  for (const MethodEntry& entry : kMethods) {
    // "Trashed (See Help)" and "trash it" both give Trashed; "quick" gives Quick.
    const bool matches = entry.number == MethodTrashed
                             ? ContainsIgnoringCase(methodName, "Trash")
                             : EqualIgnoringCase(methodName, entry.profileName);
    if (matches) method = entry.number;
  }
  return method;
}

const MethodEntry* FindMethodByName(std::string_view methodName) {
  // Number 0 belongs to no row, so an unmatched name comes back as nullptr.
  return FindMethod(MethodNumberFromName(methodName));
}

}  // namespace quorvane
