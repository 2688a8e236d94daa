#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/CryptMethod.h"
#include "platform/Secret.h"

namespace quorvane {

class CryptHeader;

// What a password is typed for. A classic crypt's header holds a signature of the password,
// which takes at most 32 characters; a Strong crypt's key is derived from the passphrase's bytes
// as typed (UTF-8), 1 to 1024 of them.
enum class PasswordKind { Classic, Strong };

// The kind of the passwords of a method: Strong for a method whose key comes from the password;
// classic for the others and for a method number no method has (nullptr).
PasswordKind PasswordKindOf(const MethodEntry* method);

// The longest classic password, in characters as typed (the dialogs' field limit).
inline constexpr std::size_t kMaxPasswordLength = 32;
// The longest Strong passphrase, in bytes of UTF-8.
inline constexpr std::size_t kMaxPassphraseBytes = 1024;

// The refusal of the two entries of a new password: "You Must Type A Password." when either is
// empty, "Passwords Do Not Match." when they differ byte for byte; nullopt when they agree.
// Without a second entry, pass the one entry twice.
std::optional<std::string> PasswordPairRefusal(std::string_view password, std::string_view confirm);

// The refusal of a password typed for a new crypt, nullopt when the crypt can carry it. Classic:
// at most 32 characters, and a signature the header can hold (characters without a Windows-1252
// form are signed as UTF-8, up to 4 bytes each, and 32 of them can make a signature too long).
// Strong: at most 1024 bytes.
std::optional<std::string> NewPasswordRefusal(std::string_view typed, PasswordKind kind);
// The refusal of a password typed to open a crypt: only its length ("Please enter no more than
// %1 characters." for a classic crypt, "... no more than %1 bytes ..." for a Strong one).
std::optional<std::string> TypedPasswordRefusal(std::string_view typed, PasswordKind kind);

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
