#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/CoreTexts.h"

namespace quorvane {

// The method number stored at offset 3 of a crypt header.
enum CryptMethod : unsigned char {
  MethodNone = 0,  // the method name matched none of the methods (a Quick body)
  MethodQuick = 1,
  MethodSecure = 2,
  MethodMaximum = 3,
  MethodTrashed = 4,
  MethodStrong = 5,  // authenticated encryption under a key derived from the password
};

// The crypt formats: how a crypt of a method is laid out, made and opened.
enum class CryptFormatKind {
  Classic,  // the header with its password signature, then the body through a block transform
  Strong,   // the Strong container: a key from the password, authenticated chunks
};

// Everything the program knows of a method, in one row.
struct MethodEntry {
  CryptMethod number;
  std::string_view profileName;  // the options' EncryptionMethod text and the options list's row
  std::string_view cliWord;      // what -m takes (in any case), the completions and the man page
  std::string_view statisticsLabel;  // the statistics' "Encryption Method" (translated)
  bool keyed;                        // the password makes the key: the one kind that protects
  bool decryptable;                  // its crypts can be turned back into their file
  CryptFormatKind format;
};

// Every method, in the order the options list and the help offer them: Strong, the one that
// protects a file, first, so that it is seen at once; then the classic four in their own order.
// Adding a method starts here; the tests then name everything else it needs.
inline constexpr std::array<MethodEntry, 5> kMethods{{
    {MethodStrong, "Strong", "Strong", QUORVANE_TEXT("Core", "Strong (Method 5)"), true, true,
     CryptFormatKind::Strong},
    {MethodQuick, "Quick", "Quick", QUORVANE_TEXT("Core", "Quick (Method 1)"), false, true,
     CryptFormatKind::Classic},
    {MethodSecure, "Secure", "Secure", QUORVANE_TEXT("Core", "Secure (Method 2)"), false, true,
     CryptFormatKind::Classic},
    {MethodMaximum, "Maximum", "Maximum", QUORVANE_TEXT("Core", "Maximum (Method 3)"), false, true,
     CryptFormatKind::Classic},
    {MethodTrashed, "Trashed (See Help)", "Trashed", QUORVANE_TEXT("Core", "Trashed (Method 4)"),
     false, false, CryptFormatKind::Classic},
}};

// The row of a method number (as read from a header, signed), nullptr for a number no method has.
const MethodEntry* FindMethod(int methodNumber);
// The row whose CLI word is this word in any case ("strong", "TRASHED"); nullptr for none.
const MethodEntry* FindMethodByWord(std::string_view word);

// The CLI words of the methods that are wanted, those whose key comes from the password first,
// joined by separator and, before the last, by lastSeparator: "Strong, Quick, ... or Trashed".
enum class MethodsWanted { All, Keyed, Unkeyed };
std::string MethodWords(MethodsWanted wanted, std::string_view separator,
                        std::string_view lastSeparator);

// The method number of an options' method name: each row's profile name, and for Trashed any
// name that contains "Trash", compared without regard to case (as -m takes its word); anything
// else 0.
CryptMethod MethodNumberFromName(std::string_view methodName);
// The row of an options' method name by that rule; nullptr for a name that names no method.
const MethodEntry* FindMethodByName(std::string_view methodName);

}  // namespace quorvane
