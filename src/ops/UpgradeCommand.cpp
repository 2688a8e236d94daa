#include <optional>
#include <string>
#include <variant>

#include "format/CryptHeader.h"
#include "ops/CommandTexts.h"
#include "ops/Commands.h"
#include "ops/CryptFormat.h"
#include "ops/Desktop.h"
#include "ops/PasswordCheck.h"
#include "platform/CFile.h"
#include "platform/OutputFile.h"

namespace quorvane {

namespace {

constexpr char kUpgradeCancelledText[] = QUORVANE_TEXT("Core", "Upgrade Cancelled.");

// Why the crypt in header (of a crypt cryptLength bytes long) cannot be upgraded, before any
// password is asked: it already protects its file, it cannot be decrypted, or it is no crypt.
std::optional<Refusal> UpgradeRefusal(const CryptHeader& header, std::uint64_t cryptLength) {
  const auto& first = header.FirstBytes();
  const MethodEntry* method = FindMethod(header.Method());
  if (method && method->keyed && IsCryptProbe({first[0], first[1], first[2], first[3]})) {
    return Refusal{QUORVANE_TEXT("Core", "This crypt is already Strong."),
                   MessageIcon::Information};
  }
  if (method && !method->decryptable) {
    return Refusal{QUORVANE_TEXT("Core",
                                 "This file was encrypted using the 'Trashed' method and cannot "
                                 "be upgraded."),
                   MessageIcon::Exclamation};
  }
  if (!HeaderIsDecryptable(header, cryptLength)) {
    return Refusal{kNotACryptText, MessageIcon::Exclamation};
  }
  return std::nullopt;
}

// The new crypt's password, asked with the reason; it must differ from the old one, which the
// classic crypt gives away. Or how the command ended (the user told).
std::variant<SecretBuffer, Outcome> AskNewPassword(const SecretBuffer& oldPassword,
                                                   Desktop& desktop) {
  std::optional<SecretBuffer> newPassword = desktop.AskUpgradePassword(kNewPasswordReasonText);
  if (!newPassword) {
    desktop.Message(kUpgradeCancelledText, MessageIcon::Information);
    return Outcome::Cancelled;
  }
  if (auto refusal = NewPasswordRefusal(newPassword->view())) {
    desktop.Message(*refusal, MessageIcon::Exclamation);
    return Outcome::Refused;
  }
  if (*newPassword == oldPassword) {
    desktop.Message(QUORVANE_TEXT("Core",
                                  "The new password must differ from the old one, which the "
                                  "classic crypt gives away."),
                    MessageIcon::Exclamation);
    return Outcome::Refused;
  }
  return std::move(*newPassword);
}

// The new crypt of the source, in the format an upgrade makes, under a new password; the old one
// is dropped once the new one is known to differ from it.
Made<NewCrypt> PrepareUpgrade(const PlainSource& source, SecretBuffer oldPassword,
                              Desktop& desktop) {
  const MethodEntry& method = UpgradeMethod();
  const CryptFormat& format = FormatOf(method);
  if (const std::optional<Refusal> refusal = format.SourceRefusal(source)) {
    return {nullptr, Tell(*refusal, desktop)};
  }
  const std::variant<SecretBuffer, Outcome> newPassword = AskNewPassword(oldPassword, desktop);
  if (const Outcome* end = std::get_if<Outcome>(&newPassword)) return {nullptr, *end};
  oldPassword = SecretBuffer::From({});
  return format.Prepare(source, std::get<SecretBuffer>(newPassword), method.profileName, desktop);
}

}  // namespace

Outcome OnFileUpgrade(AppState& /*app*/, Desktop& desktop, const std::string& pendingFile) {
  std::string cryptName = pendingFile;
  if (cryptName.empty()) {
    const std::optional<std::string> chosen = desktop.AskCryptToUpgrade();
    if (!chosen) return Outcome::Cancelled;
    cryptName = *chosen;
  }

  // Held for writing (so a read-only crypt is refused before any work) and locked to the end;
  // it is only read. The new crypt replaces it by name, so a link is not followed.
  CFile crypt;
  if (!crypt.Open(cryptName, CFile::modeReadWrite | CFile::modeNoFollow | CFile::shareExclusive)) {
    desktop.Message(QUORVANE_TEXT("Core", "Unable to open file for upgrade."), MessageIcon::Stop);
    return Outcome::Failed;
  }
  const CryptHeader header = ReadCryptHeader(crypt);
  if (const std::optional<Refusal> refusal = UpgradeRefusal(header, crypt.GetLength())) {
    return Tell(*refusal, desktop);
  }

  // The old password, checked as the decryption checks it; kept until the new one is known to
  // differ from it.
  std::optional<SecretBuffer> oldPassword = desktop.AskDecryptPassword();
  if (!oldPassword) {
    desktop.Message(kUpgradeCancelledText, MessageIcon::Information);
    return Outcome::Cancelled;
  }
  const Made<UnlockedCrypt> unlocked =
      FormatOfHeader(header).Unlock(crypt, header, *oldPassword, desktop);
  if (!unlocked.object) return unlocked.end;
  // A cut or grown body would give a new crypt of a different file.
  if (unlocked.object->CheckBody(desktop) != BodyCheck::Intact) {
    desktop.Message(QUORVANE_TEXT("Core",
                                  "The length of this crypt does not match the length of the "
                                  "original file stored in its header, so it cannot be "
                                  "upgraded. The crypt is kept."),
                    MessageIcon::Stop);
    return Outcome::Refused;
  }
  const Made<NewCrypt> newCrypt =
      PrepareUpgrade(unlocked.object->Plaintext(), std::move(*oldPassword), desktop);
  if (!newCrypt.object) return newCrypt.end;

  // The new crypt is written beside the old one and takes its name only once complete and on
  // the disk; until then the old crypt stands untouched.
  OutputFile upgraded;
  upgraded.PrepareReplacing(cryptName);
  if (!upgraded.Begin()) {
    desktop.Message(kCannotCreateCryptText, MessageIcon::Stop);
    return Outcome::Failed;
  }
  if (!newCrypt.object->Write(upgraded.File(), desktop)) {
    upgraded.Discard();
    return Outcome::Cancelled;
  }
  upgraded.Reveal(crypt.GetPermissions());
  crypt.Close();
  desktop.Message(QUORVANE_TEXT("Core", "Upgrade Process Completed."), MessageIcon::Information);
  return Outcome::Completed;
}

}  // namespace quorvane
