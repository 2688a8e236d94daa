#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "format/CryptHeader.h"
#include "format/CryptMethod.h"
#include "methods/MethodRoutines.h"
#include "ops/Commands.h"
#include "ops/CryptBodyCheck.h"
#include "ops/Desktop.h"
#include "ops/PasswordCheck.h"
#include "ops/ReplaceConsent.h"
#include "ops/StrongCrypt.h"
#include "platform/CFile.h"
#include "platform/FileStamp.h"
#include "platform/OutputFile.h"

namespace quorvane {

namespace {

constexpr char kUpgradeCannotOpenText[] = "Unable to open file for upgrade.";
constexpr char kAlreadyStrongText[] = "This crypt is already Strong.";
constexpr char kTrashedNotUpgradedText[] =
    "This file was encrypted using the 'Trashed' method and cannot be upgraded.";
constexpr char kUpgradeCancelledText[] = "Upgrade Cancelled.";
constexpr char kUpgradeLengthDiffersText[] =
    "The length of this crypt does not match the length of the original file stored in its "
    "header, so it cannot be upgraded. The crypt is kept.";
constexpr char kUpgradeNameTooLongText[] =
    "The original name recorded in this crypt is too long to be kept in a Strong crypt, so it "
    "cannot be upgraded. The crypt is kept.";
constexpr char kSamePasswordText[] =
    "The new password must differ from the old one, which the classic crypt gives away.";
constexpr char kUpgradeCompletedText[] = "Upgrade Process Completed.";

// The original's bytes, read from a classic crypt's body and decrypted block by block as its
// decryption would. The Strong chunks start at multiples of the chunk size, a multiple of the
// classic block, so each call covers whole classic blocks, the body's shorter last block last.
strong::PlainReader ClassicBodyReader(CFile& crypt, std::uint64_t bodyStart,
                                      BlockTransformFunction transform) {
  return [&crypt, bodyStart, transform](std::uint64_t offset, unsigned char* buffer,
                                        std::size_t count) {
    const std::size_t got = crypt.ReadAt(buffer, count, bodyStart + offset);
    if (got < count) std::memset(buffer + got, 0, count - got);
    for (std::size_t at = 0; at < count; at += kCryptBlockSize) {
      transform(buffer + at, std::min(kCryptBlockSize, count - at));
    }
  };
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
    desktop.Message(kUpgradeCannotOpenText, MessageIcon::Stop);
    return Outcome::Failed;
  }
  const CryptHeader header = ReadCryptHeader(crypt);
  const auto& first = header.FirstBytes();
  if (header.Method() == MethodStrong && IsCryptProbe({first[0], first[1], first[2], first[3]})) {
    desktop.Message(kAlreadyStrongText, MessageIcon::Information);
    return Outcome::Refused;
  }
  if (header.Method() == MethodTrashed) {
    desktop.Message(kTrashedNotUpgradedText, MessageIcon::Exclamation);
    return Outcome::Refused;
  }
  if (!HeaderIsDecryptable(header, crypt.GetLength())) {
    desktop.Message("The file you selected is not a Quorvane encrypted file.",
                    MessageIcon::Exclamation);
    return Outcome::Refused;
  }

  // The classic password, checked against the whole signature as the decryption checks it;
  // kept until the new one is known to differ from it.
  std::optional<SecretBuffer> oldPassword = desktop.AskDecryptPassword();
  if (!oldPassword) {
    desktop.Message(kUpgradeCancelledText, MessageIcon::Information);
    return Outcome::Cancelled;
  }
  if (!AnySignatureMatches(header, SignaturesForTypedPassword(oldPassword->view()))) {
    desktop.Message("The password you gave for this file is incorrect.", MessageIcon::Exclamation);
    return Outcome::Refused;
  }
  // A cut or grown body would give a Strong crypt of a different file.
  if (CheckCryptBody(crypt, header, nullptr, desktop) != BodyCheck::Intact) {
    desktop.Message(kUpgradeLengthDiffersText, MessageIcon::Stop);
    return Outcome::Refused;
  }
  strong::FileInfo info;
  info.name = header.OriginalName();
  info.length = header.OriginalSize();
  if (info.name.size() > strong::kMaxNameBytes) {
    desktop.Message(kUpgradeNameTooLongText, MessageIcon::Stop);
    return Outcome::Refused;
  }
  // The classic crypt records neither mode nor time: the crypt's own stand in, as its
  // decryption gives the restored file the crypt's permissions.
  const FileStamp stamp = ReadFileStamp(crypt);
  info.mode = stamp.mode;
  info.mtimeSeconds = stamp.mtimeSeconds;
  info.mtimeNanoseconds = stamp.mtimeNanoseconds;

  std::optional<StrongEncryption> encryption;
  {
    std::optional<SecretBuffer> newPassword = desktop.AskUpgradePassword(kNewPasswordReasonText);
    if (!newPassword) {
      desktop.Message(kUpgradeCancelledText, MessageIcon::Information);
      return Outcome::Cancelled;
    }
    if (auto refusal = NewPasswordRefusal(newPassword->view())) {
      desktop.Message(*refusal, MessageIcon::Exclamation);
      return Outcome::Refused;
    }
    if (*newPassword == *oldPassword) {
      desktop.Message(kSamePasswordText, MessageIcon::Exclamation);
      return Outcome::Refused;
    }
    oldPassword.reset();
    encryption = PrepareStrongEncryption(newPassword->view(), std::move(info), desktop);
    if (!encryption) return Outcome::Failed;
  }

  // The new crypt is written beside the classic one and takes its name only once complete and
  // on the disk; until then the classic crypt stands untouched.
  OutputFile strongCrypt;
  strongCrypt.PrepareReplacing(cryptName);
  if (!strongCrypt.Begin()) {
    desktop.Message("Cannot create encrypted file. Process aborted.", MessageIcon::Stop);
    return Outcome::Failed;
  }
  const strong::PlainReader read = ClassicBodyReader(
      crypt, static_cast<std::uint64_t>(header.HeaderSize()), DecryptTransformFor(header.Method()));
  if (EncryptStrongCrypt(*encryption, read, crypt.GetFilePath(), strongCrypt.File(), desktop) ==
      0) {
    strongCrypt.Discard();
    return Outcome::Cancelled;
  }
  strongCrypt.Reveal(crypt.GetPermissions());
  crypt.Close();
  desktop.Message(kUpgradeCompletedText, MessageIcon::Information);
  return Outcome::Completed;
}

}  // namespace quorvane
