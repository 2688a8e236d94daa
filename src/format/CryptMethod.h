#pragma once

#include <array>
#include <string_view>

namespace quorvane {

// The method number stored at offset 3 of a crypt header.
enum CryptMethod : unsigned char {
  MethodNone = 0,  // the method name matched none of the four
  MethodQuick = 1,
  MethodSecure = 2,
  MethodMaximum = 3,
  MethodTrashed = 4,
  MethodStrong = 5,  // authenticated encryption under a key derived from the password
};

// The methods the options list offers, in its order, with the name the options keep as their
// EncryptionMethod text.
struct MethodChoice {
  CryptMethod method;
  std::string_view name;
};
inline constexpr std::array<MethodChoice, 5> kMethodChoices{{
    {MethodQuick, "Quick"},
    {MethodSecure, "Secure"},
    {MethodMaximum, "Maximum"},
    {MethodTrashed, "Trashed (See Help)"},
    {MethodStrong, "Strong"},
}};

// "Quick", "Secure", "Maximum" exactly give 1, 2, 3; any name containing "Trash" gives 4;
// "Strong" exactly gives 5; anything else 0. Case-sensitive.
CryptMethod MethodNumberFromName(std::string_view methodName);

}  // namespace quorvane
