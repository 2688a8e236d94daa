#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "format/CryptName.h"
#include "ops/CommandTexts.h"
#include "ops/Commands.h"
#include "ops/CryptFormat.h"
#include "ops/Desktop.h"
#include "ops/Original.h"
#include "ops/PasswordCheck.h"
#include "ops/ReplaceConsent.h"
#include "platform/CFile.h"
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

// The password of a new crypt named cryptName, or how the command ended (the user told).
std::variant<SecretBuffer, Outcome> AskNewCryptPassword(PasswordKind kind,
                                                        const std::string& cryptName,
                                                        Desktop& desktop) {
  std::optional<SecretBuffer> password = desktop.AskEncryptPassword(kind, cryptName);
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
  return std::move(*password);
}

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
  if (app.options.ForceCryptToHaveCRPExtention && cryptName != kStandardStreamName) {
    cryptName = ForceCrpExtension(cryptName);
  }

  std::variant<SecretBuffer, Outcome> password = AskNewCryptPassword(kind, cryptName, desktop);
  if (const Outcome* end = std::get_if<Outcome>(&password)) return *end;
  const std::string originalName = pendingName.empty() ? names->source : pendingName;
  return EncryptRequest{std::move(*names), originalName, std::move(cryptName),
                        std::move(std::get<SecretBuffer>(password))};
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
                    NewCrypt& newCrypt, Original& original, Desktop& desktop) {
  const std::string incomplete = original.IncompleteText();
  const bool wipe =
      options.WipeandDeleteOriginalFile != 0 && original.CanBeWiped() && incomplete.empty();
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
  if (!RevealOutput(crypt, original.CryptPermissions(), desktop)) return Outcome::Cancelled;
  if (readBackError) desktop.ReportFileError(*readBackError);

  const std::string cryptName = crypt.FinalName();
  desktop.CryptMade(cryptName, method);
  const bool wiped = !wipe || original.WipeAndDelete(cryptGivesBack, cryptName, desktop);
  original.Close();
  for (const std::string& warning : {original.LeftOutText(), incomplete}) {
    if (!warning.empty()) desktop.Message(warning, MessageIcon::Exclamation);
  }
  if (options.AlwaysShowStats) ShowCryptStatistics(cryptName, desktop);
  if (options.MarkCryptAsHiddenFile) MarkHidden(cryptName);
  if (!wiped || !incomplete.empty()) return Outcome::Refused;

  desktop.Message(QUORVANE_TEXT("Core", "Encryption Process Completed."), MessageIcon::Information);
  return Outcome::Completed;
}

// Writes the crypt to standard output, where it cannot be read back, named, marked or shown.
Outcome WriteToStandardOutput(const AppOptions& options, const MethodEntry& method,
                              NewCrypt& newCrypt, Original& original, Desktop& desktop) {
  CFile output;
  const int copy = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  if (copy < 0 || !output.Attach(copy, QUORVANE_TEXT("Core", "standard output"))) {
    if (copy >= 0) close(copy);
    desktop.Message(kCannotCreateCryptText, MessageIcon::Stop);
    return Outcome::Failed;
  }
  if (!newCrypt.Write(output, desktop)) return Outcome::Cancelled;
  output.Close();
  // What went out cannot be taken back: the reader goes by the exit status.
  if (!original.Source().unchanged()) {
    return Tell(ChangedWhileReadRefusal(original.Source().path), desktop);
  }
  desktop.CryptMade(kStandardStreamName, method);
  original.Close();
  const std::string incomplete = original.IncompleteText();
  for (const std::string& warning : {original.LeftOutText(), incomplete}) {
    if (!warning.empty()) desktop.Message(warning, MessageIcon::Exclamation);
  }
  if (!incomplete.empty()) return Outcome::Refused;
  if (options.WipeandDeleteOriginalFile && original.CanBeWiped()) {
    desktop.Message(QUORVANE_TEXT("Core",
                                  "The original was kept: a crypt written to standard output "
                                  "cannot be read back to make sure it gives the original back."),
                    MessageIcon::Exclamation);
    return Outcome::Refused;
  }
  desktop.Message(QUORVANE_TEXT("Core", "Encryption Process Completed."), MessageIcon::Information);
  return Outcome::Completed;
}

}  // namespace

Outcome EncryptOriginal(const AppOptions& options, const MethodEntry& method, Original& original,
                        const std::string& cryptName, const FileNames* names, SecretBuffer password,
                        Desktop& desktop) {
  const PlainSource& source = original.Source();
  const CryptFormat& format = FormatOf(method);
  if (const std::optional<Refusal> refusal = format.SourceRefusal(source)) {
    return Tell(*refusal, desktop);
  }
  if (const std::string refusal = original.CryptNameRefusal(cryptName); !refusal.empty()) {
    desktop.Message(refusal, MessageIcon::Stop);
    return Outcome::Refused;
  }
  Made<NewCrypt> newCrypt = format.Prepare(source, password, method.profileName, desktop);
  password = SecretBuffer::From({});  // the header or the key holds what is needed of it
  if (!newCrypt.object) return newCrypt.end;
  if (cryptName == kStandardStreamName) {
    return WriteToStandardOutput(options, method, *newCrypt.object, original, desktop);
  }

  OutputFile crypt;
  const Outcome begun = BeginOutput(
      crypt, cryptName, names, {kCannotCreateCryptText, kCannotCreateCryptInFolderText}, desktop);
  if (begun != Outcome::Completed) return begun;

  if (!newCrypt.object->Write(crypt.File(), desktop)) {
    crypt.Discard();
    return Outcome::Cancelled;
  }
  // A crypt of a file that changed while it was read would hold neither its old nor its new
  // bytes.
  if (!source.unchanged()) {
    crypt.Discard();
    return Tell(ChangedWhileReadRefusal(source.path), desktop);
  }
  return FinishCrypt(options, method, crypt, *newCrypt.object, original, desktop);
}

Outcome OnFileEncryptFolder(AppState& app, Desktop& desktop, const std::string& pendingFolder) {
  std::optional<std::string> folder = pendingFolder;
  if (pendingFolder.empty()) folder = desktop.AskFolderToEncrypt();
  if (!folder || folder->empty()) return Outcome::Cancelled;
  if (app.options.AlwaysAskOptions) OnFileOptions(app, desktop, std::string());
  const MethodEntry& method = NewCryptMethod(app, desktop);

  CFileException cause(CFileException::none, *folder);
  const std::unique_ptr<Original> original = OpenOriginal(*folder, &cause);
  if (!original) {
    desktop.OpenFailed(kOpenForEncryptionText, cause);
    return Outcome::Failed;
  }
  // A method that cannot hold a folder says so before a password is asked.
  if (const std::optional<Refusal> refusal = FormatOf(method).SourceRefusal(original->Source())) {
    return Tell(*refusal, desktop);
  }
  std::string cryptName = FolderCryptName(*folder);
  if (app.options.ForceCryptToHaveCRPExtention) cryptName = ForceCrpExtension(cryptName);
  std::variant<SecretBuffer, Outcome> password =
      AskNewCryptPassword(PasswordKindOf(&method), cryptName, desktop);
  if (const Outcome* end = std::get_if<Outcome>(&password)) return *end;
  return EncryptOriginal(app.options, method, *original, cryptName, nullptr,
                         std::move(std::get<SecretBuffer>(password)), desktop);
}

Outcome OnFileEncrypt(AppState& app, Desktop& desktop, const std::string& pendingName) {
  if (app.options.AlwaysAskOptions) OnFileOptions(app, desktop, std::string());
  const MethodEntry& method = NewCryptMethod(app, desktop);

  std::variant<EncryptRequest, Outcome> asked =
      AskEncryptRequest(app, desktop, pendingName, PasswordKindOf(&method));
  if (const Outcome* end = std::get_if<Outcome>(&asked)) return *end;
  EncryptRequest& request = std::get<EncryptRequest>(asked);

  CFileException cause(CFileException::none, request.originalName);
  const std::unique_ptr<Original> original = OpenOriginal(request.originalName, &cause);
  if (!original) {
    desktop.OpenFailed(kOpenForEncryptionText, cause);
    return Outcome::Failed;
  }
  return EncryptOriginal(app.options, method, *original, request.cryptName, &request.names,
                         std::move(*request.password), desktop);
}

}  // namespace quorvane
