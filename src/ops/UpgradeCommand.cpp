#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "format/CryptHeader.h"
#include "ops/CommandTexts.h"
#include "ops/Commands.h"
#include "ops/CryptFormat.h"
#include "ops/Desktop.h"
#include "ops/PasswordCheck.h"
#include "ops/UnlockCrypt.h"
#include "platform/CFile.h"
#include "platform/FileIdentity.h"
#include "platform/NameCheck.h"
#include "platform/OutputFile.h"

namespace quorvane {

namespace {

constexpr char kUpgradeCancelledText[] = QUORVANE_TEXT("Core", "Upgrade Cancelled.");

// Why the crypt in header (of the file read) cannot be upgraded, before any password is asked:
// it already protects its file, it cannot be decrypted, it is no crypt, or other names lead to
// it, which would keep its keyless bytes after the upgrade.
std::optional<Refusal> UpgradeRefusal(const CryptHeader& header, const FileIdentity& read,
                                      const std::string& cryptName) {
  const std::uint64_t cryptLength = read.length;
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
  if (read.links > 1) {
    return Refusal{FillText(QUORVANE_TEXT("Core",
                                          "%1 has other hard links, which would keep the classic "
                                          "crypt's keyless bytes after an upgrade, so it was not "
                                          "upgraded."),
                            {cryptName}),
                   MessageIcon::Exclamation};
  }
  return std::nullopt;
}

// The new crypt's password, asked with the reason; it must differ from the old one, which the
// classic crypt gives away. Or how the command ended (the user told).
std::variant<SecretBuffer, Outcome> AskNewPassword(const SecretBuffer& oldPassword,
                                                   const std::string& cryptName, Desktop& desktop) {
  std::optional<SecretBuffer> newPassword =
      desktop.AskUpgradePassword(kNewPasswordReasonText, cryptName);
  if (!newPassword) {
    desktop.Message(kUpgradeCancelledText, MessageIcon::Information);
    return Outcome::Cancelled;
  }
  if (auto refusal = NewPasswordRefusal(newPassword->view(), PasswordKindOf(&ProtectingMethod()))) {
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
                              const std::string& cryptName, Desktop& desktop) {
  const MethodEntry& method = ProtectingMethod();
  const CryptFormat& format = FormatOf(method);
  if (const std::optional<Refusal> refusal = format.SourceRefusal(source)) {
    return {nullptr, Tell(*refusal, desktop)};
  }
  const std::variant<SecretBuffer, Outcome> newPassword =
      AskNewPassword(oldPassword, cryptName, desktop);
  if (const Outcome* end = std::get_if<Outcome>(&newPassword)) return {nullptr, *end};
  oldPassword = SecretBuffer::From({});
  return format.Prepare(source, std::get<SecretBuffer>(newPassword), method.profileName, desktop);
}

// Overwrites the whole file with zeros through its open descriptor, once, to the disk.
void Overwrite(CFile& file) {
  const std::vector<unsigned char> zeros(std::size_t{1} << 20, 0);
  const std::uint64_t length = file.GetLength();
  file.SeekToBegin();
  for (std::uint64_t done = 0; done < length;) {
    const auto count =
        static_cast<std::size_t>(std::min<std::uint64_t>(zeros.size(), length - done));
    file.Write(zeros.data(), count);
    done += count;
  }
  file.Flush();
}

// Reveals the finished crypt beside its final name, under a free name of its own: the final name
// with ".strong.crp" (the upgrade's method, in lower case) for its extension, then
// ".strong-2.crp" and so on. The name taken.
std::string RevealUnderOwnName(OutputFile& upgraded, unsigned permissions) {
  std::string stem = upgraded.FinalName();
  const std::size_t dot = stem.rfind('.');
  if (dot != std::string::npos && stem.find('/', dot) == std::string::npos) stem.resize(dot);
  std::string method(ProtectingMethod().cliWord);
  std::transform(method.begin(), method.end(), method.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (int attempt = 1;; ++attempt) {
    std::string name = stem;
    name.append(".").append(method);
    if (attempt > 1) name.append("-").append(std::to_string(attempt));
    name.append(".crp");
    if (upgraded.RevealAs(name, permissions)) return name;
  }
}

// Puts the finished crypt in place of the classic one, only while the crypt's name still leads
// to the classic crypt that was read; its bytes are then overwritten before it is removed, so
// its blocks no longer hold the keyless body. When another file took the name meanwhile, that
// file is left as it is and the new crypt is kept beside it under a name of its own.
Outcome RevealUpgrade(OutputFile& upgraded, CFile& classic, const FileIdentity& read,
                      Desktop& desktop) {
  const std::string cryptName = upgraded.FinalName();
  const unsigned permissions = classic.GetPermissions();
  if (const std::optional<std::string> aside = MoveAsideIfStill(cryptName, read)) {
    upgraded.Reveal(permissions);
    Overwrite(classic);
    classic.Close();
    CFile::Remove(*aside);
    desktop.Message(QUORVANE_TEXT("Core", "Upgrade Process Completed."), MessageIcon::Information);
    return Outcome::Completed;
  }
  const std::string keptName = RevealUnderOwnName(upgraded, permissions);
  desktop.Message(FillText(QUORVANE_TEXT("Core",
                                         "%1 was changed or replaced while it was being upgraded, "
                                         "and was left as it is. The Strong crypt was kept as "
                                         "%2."),
                           {cryptName, keptName}),
                  MessageIcon::Exclamation);
  return Outcome::Failed;
}

// Writes the new crypt into a temporary beside cryptName and reads it back. Completed when it is
// whole and gives back the classic body, which did not change meanwhile (a classic crypt cut or
// changed while it was read would make an authenticated crypt of damage).
Outcome WriteUpgrade(OutputFile& upgraded, const std::string& cryptName, NewCrypt& newCrypt,
                     const PlainSource& source, Desktop& desktop) {
  upgraded.PrepareReplacing(cryptName);
  CFileException cause(CFileException::none, cryptName);
  if (!upgraded.Begin(&cause)) {
    desktop.Message(FillText(kCannotCreateCryptInFolderText, {cause.GetErrorText()}),
                    MessageIcon::Stop);
    return Outcome::Failed;
  }
  if (!newCrypt.Write(upgraded.File(), desktop)) {
    upgraded.Discard();
    return Outcome::Cancelled;
  }
  if (!source.unchanged() || !newCrypt.GivesBack(upgraded.File())) {
    upgraded.Discard();
    return Tell(ChangedWhileReadRefusal(cryptName), desktop);
  }
  return Outcome::Completed;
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
  CFileException cause(CFileException::none, cryptName);
  if (!crypt.Open(cryptName, CFile::modeReadWrite | CFile::modeNoFollow | CFile::shareExclusive,
                  &cause)) {
    desktop.OpenFailed(kOpenForUpgradeText, cause);
    return Outcome::Failed;
  }
  // What the replacement at the end checks against: only the crypt that was read is replaced.
  const FileIdentity read = IdentityOf(crypt);
  const CryptHeader header = ReadCryptHeader(crypt);
  if (const std::optional<Refusal> refusal = UpgradeRefusal(header, read, cryptName)) {
    return Tell(*refusal, desktop);
  }

  // The current password, checked as the decryption checks it; kept until the new one is known
  // to differ from it.
  PasswordPrompt prompt{PasswordKindOf(FindMethod(header.Method())), cryptName};
  prompt.upgrade = true;
  std::optional<SecretBuffer> oldPassword;
  const Made<UnlockedCrypt> unlocked =
      UnlockWithTries(crypt, header, prompt, kUpgradeCancelledText, desktop, &oldPassword);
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
  const PlainSource source = unlocked.object->Plaintext();
  const Made<NewCrypt> newCrypt =
      PrepareUpgrade(source, std::move(*oldPassword), cryptName, desktop);
  if (!newCrypt.object) return newCrypt.end;

  // The new crypt is written beside the old one and takes its name only once complete, read
  // back and on the disk; until then the old crypt stands untouched.
  OutputFile upgraded;
  const Outcome written = WriteUpgrade(upgraded, cryptName, *newCrypt.object, source, desktop);
  if (written != Outcome::Completed) return written;
  return RevealUpgrade(upgraded, crypt, read, desktop);
}

}  // namespace quorvane
