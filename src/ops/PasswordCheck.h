#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Secret.h"

namespace quorvane {

class CryptHeader;

// The longest password, in characters as typed (the dialogs' field limit).
inline constexpr std::size_t kMaxPasswordLength = 32;

// The refusal of the two entries of a new password: "You Must Type A Password." when either is
// empty, "Passwords Do Not Match." when they differ byte for byte; nullopt when they agree.
// Without a second entry, pass the one entry twice.
std::optional<std::string> PasswordPairRefusal(std::string_view password, std::string_view confirm);

// The refusal of a password typed for a new crypt, nullopt when the crypt can carry it: at most
// 32 characters, and a signature the header can hold (characters without a Windows-1252 form
// are signed as UTF-8, up to 4 bytes each, and 32 of them can make a signature too long).
std::optional<std::string> NewPasswordRefusal(std::string_view typed);
// The refusal of a password typed to open a crypt: only the length in characters.
std::optional<std::string> TypedPasswordRefusal(std::string_view typed);

// The signature that a new crypt carries for the typed password (its Windows-1252 form where
// it has one, so the crypt opens with the same password on Windows).
std::string SignatureForNewCrypt(std::string_view password);

// The signatures that open a crypt for the typed password: of its Windows-1252 form (crypts of
// the Windows program and of this one) and of its bytes as typed (crypts of earlier builds).
// None for an empty password.
std::vector<std::string> SignaturesForTypedPassword(std::string_view password);

// True when one of the signatures matches the header's.
bool AnySignatureMatches(const CryptHeader& header, const std::vector<std::string>& signatures);

}  // namespace quorvane
