#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "format/CryptName.h"
#include "ops/CommandTexts.h"
#include "ops/Commands.h"
#include "ops/CryptFormat.h"
#include "ops/Desktop.h"
#include "ops/OriginalWipe.h"
#include "ops/PasswordCheck.h"
#include "ops/ReplaceConsent.h"
#include "platform/CFile.h"
#include "platform/FileIdentity.h"
#include "platform/OutputFile.h"
#include "platform/Writeback.h"

namespace quorvane {

namespace {

// The names and the password of a new crypt, asked in this order.
struct EncryptRequest {
  FileNames names;
  std::string originalName;
  std::string cryptName;
  std::optional<SecretBuffer> password;
};

// The request, or how the command ended on the way (the user told where that is the custom).
std::variant<EncryptRequest, Outcome> AskEncryptRequest(const AppState& app, Desktop& desktop,
                                                        const std::string& pendingName,
                                                        PasswordKind kind) {
  std::optional<FileNames> names = desktop.AskEncryptNames(pendingName);
  if (!names) return Outcome::Cancelled;
  std::string cryptName = names->target;
  if (cryptName.empty()) {
    desktop.Message(QUORVANE_TEXT("Core", "Invalid Encrypted File Name"), MessageIcon::Exclamation);
    return Outcome::Refused;
  }
  if (app.options.ForceCryptToHaveCRPExtention) cryptName = ForceCrpExtension(cryptName);

  std::optional<SecretBuffer> password = desktop.AskEncryptPassword(kind);
  if (!password) {
    desktop.Message(QUORVANE_TEXT("Core", "Cancelling Encryption Operation"),
                    MessageIcon::Information);
    return Outcome::Cancelled;
  }
  // The desktops refuse such a password where it is typed; this keeps any other caller from
  // reaching the misleading "Cannot create encrypted file." for it.
  if (auto refusal = NewPasswordRefusal(password->view(), kind)) {
    desktop.Message(*refusal, MessageIcon::Exclamation);
    return Outcome::Refused;
  }
  const std::string originalName = pendingName.empty() ? names->source : pendingName;
  return EncryptRequest{std::move(*names), originalName, std::move(cryptName), std::move(password)};
}

// The open original as the source of its crypt: its name as given, its length, mode and time.
// A read that comes short (the file shrank) is marked, and its missing bytes read as zeros.
PlainSource SourceOf(CFile& original, const std::string& originalName,
                     const FileIdentity& encrypted) {
  PlainSource source;
  source.name = originalName;
  source.length = encrypted.length;
  source.stamp = ReadFileStamp(original);
  source.path = original.GetFilePath();
  const auto cut = std::make_shared<std::atomic<bool>>(false);
  source.read = [&original, cut](std::uint64_t offset, unsigned char* buffer, std::size_t count) {
    const std::size_t got = original.ReadAt(buffer, count, offset);
    if (got == count) return;
    cut->store(true);
    std::memset(buffer + got, 0, count - got);
  };
  source.unchanged = [&original, cut, encrypted] {
    return !cut->load() && IdentityOf(original).Unchanged(encrypted);
  };
  source.file = &original;
  return source;
}

// Adds the hidden attribute to those the crypt has.
void MarkHidden(const std::string& fileName) {
  CFileStatus status;
  if (!CFile::GetStatus(fileName, status)) {
    throw CFileException(CFileException::fileNotFound, fileName);
  }
  status.m_attribute |= CFileStatus::hidden;
  CFile::SetStatus(fileName, status);
}

// Reveals the written crypt and does what the options ask after it: wipes the original (once
// the crypt, read back, gave it back), shows the statistics, marks the crypt hidden. A crypt
// whose original was kept gets the statistics and the mark all the same: it is complete.
Outcome FinishCrypt(const AppOptions& options, const MethodEntry& method, OutputFile& crypt,
                    NewCrypt& newCrypt, CFile& original, const FileIdentity& encrypted,
                    Desktop& desktop) {
  const bool wipe = options.WipeandDeleteOriginalFile != 0;
  bool cryptGivesBack = false;
  std::optional<CFileException> readBackError;
  if (wipe) {
    // Read back while the disk takes the crypt: the flush that reveals it then has less to wait
    // for.
    StartWriteback(crypt.File(), 0, crypt.File().GetLength());
    try {
      cryptGivesBack = newCrypt.GivesBack(crypt.File());
    } catch (const CFileException& error) {
      // The crypt is complete: a read-back that fails keeps it, and the original with it.
      readBackError = error;
    }
  }
  // The crypt is complete, on the disk and under its name before the original is touched.
  if (!RevealOutput(crypt, original.GetPermissions(), desktop)) return Outcome::Cancelled;
  if (readBackError) desktop.ReportFileError(*readBackError);

  const std::string cryptName = crypt.FinalName();
  desktop.CryptMade(cryptName, method);
  const bool wiped =
      !wipe || WipeAndDeleteOriginal(original, encrypted, cryptGivesBack, cryptName, desktop);
  original.Close();
  if (options.AlwaysShowStats) ShowCryptStatistics(cryptName, desktop);
  if (options.MarkCryptAsHiddenFile) MarkHidden(cryptName);
  if (!wiped) return Outcome::Refused;

  desktop.Message(QUORVANE_TEXT("Core", "Encryption Process Completed."), MessageIcon::Information);
  return Outcome::Completed;
}

}  // namespace

Outcome OnFileEncrypt(AppState& app, Desktop& desktop, const std::string& pendingName) {
  if (app.options.AlwaysAskOptions) OnFileOptions(app, desktop, std::string());
  const MethodEntry& method = NewCryptMethod(app, desktop);

  std::variant<EncryptRequest, Outcome> asked =
      AskEncryptRequest(app, desktop, pendingName, PasswordKindOf(&method));
  if (const Outcome* end = std::get_if<Outcome>(&asked)) return *end;
  EncryptRequest& request = std::get<EncryptRequest>(asked);

  CFile original;
  CFileException cause(CFileException::none, request.originalName);
  if (!original.Open(request.originalName, CFile::modeRead | CFile::shareExclusive, &cause)) {
    desktop.OpenFailed(kOpenForEncryptionText, cause);
    return Outcome::Failed;
  }
  // What the wipe checks against: only the file that was read is ever wiped.
  const FileIdentity encrypted = IdentityOf(original);
  const PlainSource source = SourceOf(original, request.originalName, encrypted);
  const CryptFormat& format = FormatOf(method);
  if (const std::optional<Refusal> refusal = format.SourceRefusal(source)) {
    return Tell(*refusal, desktop);
  }
  Made<NewCrypt> newCrypt = format.Prepare(source, *request.password, method.profileName, desktop);
  request.password.reset();  // the header or the key holds what is needed of it
  if (!newCrypt.object) return newCrypt.end;

  const std::string& cryptName = request.cryptName;
  OutputFile crypt;
  const Outcome begun =
      BeginOutput(crypt, cryptName, &request.names,
                  {kCannotCreateCryptText, kCannotCreateCryptInFolderText}, desktop);
  if (begun != Outcome::Completed) return begun;

  if (!newCrypt.object->Write(crypt.File(), desktop)) {
    crypt.Discard();
    return Outcome::Cancelled;
  }
  // A crypt of a file that changed while it was read would hold neither its old nor its new
  // bytes.
  if (!source.unchanged()) {
    crypt.Discard();
    return Tell(ChangedWhileReadRefusal(request.originalName), desktop);
  }
  return FinishCrypt(app.options, method, crypt, *newCrypt.object, original, encrypted, desktop);
}

}  // namespace quorvane
