#include "format/CryptMethod.h"

#include <cctype>
#include <vector>

namespace quorvane {

namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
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
    if (i > 0) joined += i + 1 == words.size() ? lastSeparator : separator;
    joined += words[i];
  }
  return joined;
}

CryptMethod MethodNumberFromName(std::string_view methodName) {
  // Tested in the list's order, a later match overwriting an earlier one. Trashed is matched by
  // any name that contains "Trash"; the others only by their exact name.
  CryptMethod method = MethodNone;
  for (const MethodEntry& entry : kMethods) {
    const bool matches = entry.number == MethodTrashed
                             ? methodName.find("Trash") != std::string_view::npos
                             : methodName == entry.profileName;
    if (matches) method = entry.number;
  }
  return method;
}

}  // namespace quorvane
