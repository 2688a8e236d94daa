/*
 * Checks typed passwords and computes the signatures a classic crypt's header stores. A new crypt
 * is signed with a single form of the password. Opening a crypt tries every candidate form until
 * one signature matches.
 */
#include "ops/PasswordCheck.h"

#include "format/CryptHeader.h"
#include "format/PasswordBytes.h"
#include "format/PasswordSignature.h"
#include "platform/CoreTexts.h"

namespace quorvane {

std::optional<std::string> PasswordPairRefusal(std::string_view password,
                                               std::string_view confirm) {
  // The empty check comes first, so a pair where exactly one entry is empty reports the missing
  // password, not a mismatch.
  if (password.empty() || confirm.empty())
    return QUORVANE_TEXT("Core", "You Must Type A Password.");
  if (password != confirm) return QUORVANE_TEXT("Core", "Passwords Do Not Match.");
  return std::nullopt;
}

PasswordKind PasswordKindOf(const MethodEntry* method) {
  // A null method, meaning an unknown number, counts as classic.
  return method && method->keyed ? PasswordKind::Strong : PasswordKind::Classic;
}

std::optional<std::string> TypedPasswordRefusal(std::string_view typed, PasswordKind kind) {
  if (kind == PasswordKind::Strong) {
    // A Strong limit counts UTF-8 bytes, so 1024 ASCII characters pass but 1024 characters outside
    // ASCII do not.
    if (typed.size() <= kMaxPassphraseBytes) return std::nullopt;
    return FillText(QUORVANE_TEXT("Core",
                                  "Please enter no more than %1 bytes (a character outside "
                                  "ASCII takes 2 to 4 of them)."),
                    {std::to_string(kMaxPassphraseBytes)});
  }
  // The classic limit counts characters, not bytes, matching the dialogs' field limit.
  if (PasswordCharacterCount(typed) <= kMaxPasswordLength) return std::nullopt;
  return FillText(QUORVANE_TEXT("Core", "Please enter no more than %1 characters."),
                  {std::to_string(kMaxPasswordLength)});
}

std::optional<std::string> NewPasswordRefusal(std::string_view typed, PasswordKind kind) {
  if (auto refusal = TypedPasswordRefusal(typed, kind)) return refusal;
  if (kind == PasswordKind::Strong) return std::nullopt;
  // Strong crypts keep no signature, so only classic passwords need it to fit the header.
  if (SignatureForNewCrypt(typed).size() <= kMaxSignatureLength) return std::nullopt;
  return QUORVANE_TEXT("Core",
                       "This password cannot be recorded in a crypt: its characters take too "
                       "many bytes. Use fewer characters, or characters of a Western European "
                       "keyboard.");
}

std::string SignatureForNewCrypt(std::string_view password) {
  return MakePasswordSignature(EncryptionPasswordBytes(password).view());
}

std::vector<std::string> SignaturesForTypedPassword(std::string_view password) {
  std::vector<std::string> signatures;
  // Empty candidates are skipped, so an empty password yields no signatures and
  // AnySignatureMatches is then false.
  for (const SecretBuffer& bytes : DecryptionPasswordCandidates(password)) {
    if (!bytes.empty()) signatures.push_back(MakePasswordSignature(bytes.view()));
  }
  return signatures;
}

bool AnySignatureMatches(const CryptHeader& header, const std::vector<std::string>& signatures) {
  for (const std::string& signature : signatures) {
    // Stops at the first match, so signatures are tried in the candidates' order.
    if (SignatureMatches(header, signature)) return true;
  }
  return false;
}

}  // namespace quorvane
