/*
 * Answers the application's questions on a console instead of in dialog boxes. Target names,
 * confirmations and places come from the settings the command line built, and passwords come from
 * a file, a descriptor, or a terminal opened once on first need. Before each file SetCurrentFile
 * sets the name that prefixes every report and resets the one-time announcement, which is written
 * on the terminal before the first question about that file. A password from a file or descriptor
 * is read once, kept XOR-masked with random bytes, and unmasked into a fresh SecretBuffer on each
 * request; a typed password is kept for the run unless each file must ask. Restored names are
 * recorded so that later crypts of the run cannot overwrite them.
 */
#include "cli/ConsoleDesktop.h"

#include <fcntl.h>
#include <string.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <functional>

#include "cli/ConsoleMeters.h"
#include "cli/ConsoleText.h"
#include "cli/Listings.h"
#include "cli/Terminal.h"
#include "format/CryptName.h"
#include "format/RestoredName.h"
#include "ops/CryptFormat.h"
#include "ops/PassphraseStrength.h"
#include "ops/PasswordCheck.h"

namespace quorvane {

namespace {

constexpr const char* kEncryptPasswordLabel = "Enter the password to use to encrypt the file:";
constexpr const char* kConfirmPasswordLabel = "Type the password again to confirm:";
constexpr const char* kDecryptPasswordLabel = "Enter the password required to decrypt the file:";
// Draws one byte from getrandom with default flags, and tries again only when the call was
// interrupted by a signal.
char RandomByte() {
  char byte = 0;
  while (getrandom(&byte, 1, 0) != 1 && errno == EINTR) {
  }
  return byte;
}

std::string Lowercase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Strips spaces and tabs at both ends; an all-blank answer becomes the empty string, which
// ConfirmTrashed counts as OK.
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

// Only copies the two password sources; nothing is read until the first password request.
ConsoleDesktop::ConsoleDesktop(ConsoleSettings settings) : m_settings(std::move(settings)) {
  m_inputPassword.input = m_settings.password;
  m_newInputPassword.input = m_settings.newPassword;
}

ConsoleDesktop::~ConsoleDesktop() = default;

// Clears m_announced, so the first terminal question about the new file writes its name first when
// announce is set.
void ConsoleDesktop::SetCurrentFile(std::string fileName, std::string shownName, bool announce) {
  m_currentFile = std::move(fileName);
  m_shownName = std::move(shownName);
  m_announce = announce;
  m_announced = false;
}

void ConsoleDesktop::Report(const std::string& text) const {
  // A text of several lines (a list of names) gives a line each, every one naming the file.
  std::size_t begin = 0;
  // E.g. "a\nb" gives two lines, "a" and "b", each prefixed with the shown name; a text that ends
  // in a newline also yields a last empty line.
  for (std::size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1) {
    WriteErrorLine(FileMessage(m_shownName, text.substr(begin, end - begin)));
  }
  WriteErrorLine(FileMessage(m_shownName, text.substr(begin)));
}

void ConsoleDesktop::Message(const std::string& text, MessageIcon icon) {
  // -q drops only information; warnings and errors are still reported.
  if (m_settings.quiet && icon == MessageIcon::Information) return;
  Report(text);
}

bool ConsoleDesktop::ConfirmTrashed(const std::string& warning) {
  // --yes answers before any terminal is sought. Without a terminal the warning is still reported
  // and the answer is Cancel.
  if (m_settings.assumeYes) return true;
  Terminal* terminal = OpenTerminal();
  if (terminal == nullptr) {
    Report(warning);
    Report("no terminal to answer on; --yes answers OK");
    return false;
  }
  AnnounceFile(*terminal);
  terminal->Write(OneLine(warning) + "\n");
  // Asks again until a known word is given; case and surrounding blanks are ignored, so an unknown
  // answer such as "maybe" repeats the question.
  for (;;) {
    const std::optional<std::string> answer = terminal->ReadLine("OK or Cancel? [OK] ");
    if (!answer) return false;  // Ctrl-C, Ctrl-D: the box closed without a choice
    const std::string word = Lowercase(Trimmed(*answer));
    if (word.empty() || word == "ok" || word == "o" || word == "y" || word == "yes") return true;
    if (word == "cancel" || word == "c" || word == "n" || word == "no") return false;
  }
}

std::optional<FileNames> ConsoleDesktop::AskEncryptNames(const std::string& lockedSource) {
  if (lockedSource.empty()) return std::nullopt;  // the CLI always names its source
  // An -o target from the command line wins; otherwise DefaultCryptName derives the crypt's name
  // from the source.
  return FileNames{lockedSource, m_settings.encryptTarget.value_or(DefaultCryptName(lockedSource))};
}

std::optional<FileNames> ConsoleDesktop::AskDecryptNames(const std::string& lockedSource, bool) {
  if (lockedSource.empty()) return std::nullopt;
  return FileNames{lockedSource, m_settings.decryptTarget.value_or(std::string())};
}

namespace {

// A password typed once serves the rest of the run: asked for the first file, then handed out
// again, unless each file is to ask.
std::optional<SecretBuffer> TypedForTheRun(
    std::optional<SecretBuffer>& kept, bool askEach,
    const std::function<std::optional<SecretBuffer>()>& ask) {
  // With askEach every call asks again. Otherwise the first answer is kept and each caller gets a
  // Copy, so the kept buffer stays for the next file. A cancelled first ask leaves kept empty, so
  // the next file asks again.
  if (askEach) return ask();
  if (!kept) kept = ask();
  if (!kept) return std::nullopt;
  return kept->Copy();
}

}  // namespace

std::optional<SecretBuffer> ConsoleDesktop::AskEncryptPassword(PasswordKind kind,
                                                               const std::string&) {
  // A typed password may be kept for the run; a file or descriptor password is read only once, but
  // the checks in NewPasswordFromInput run again on every call.
  if (m_settings.password.kind == PasswordInput::Kind::Terminal) {
    return TypedForTheRun(m_runEncryptPassword, m_settings.askEach, [this, kind] {
      return EncryptPasswordFromTerminal(PasswordTerminal(), kind);
    });
  }
  return NewPasswordFromInput(m_inputPassword, kind);
}

std::optional<SecretBuffer> ConsoleDesktop::AskUpgradePassword(const std::string& reason,
                                                               const std::string&) {
  if (m_settings.newPassword.kind == PasswordInput::Kind::Terminal) {
    // The argument names the new-password options, since the hint shown without a terminal must
    // point at those. This password is not kept for the run, so each crypt to upgrade asks for it
    // again.
    Terminal* terminal = PasswordTerminal("--new-password-file or --new-password-fd");
    if (terminal == nullptr) return std::nullopt;
    terminal->Write(OneLine(reason) + "\n");
    return EncryptPasswordFromTerminal(terminal, PasswordKind::Strong);
  }
  return NewPasswordFromInput(m_newInputPassword, PasswordKind::Strong);
}

std::optional<SecretBuffer> ConsoleDesktop::NewPasswordFromInput(InputPassword& source,
                                                                 PasswordKind kind) {
  std::optional<SecretBuffer> password = PasswordFromInput(source);
  if (!password) return std::nullopt;
  // The dialog's checks; a file gives no second try, so a refusal ends like Cancel.
  if (auto refusal = NewPasswordRefusal(password->view(), kind)) {
    Message(*refusal, MessageIcon::Exclamation);
    return std::nullopt;
  }
  // Both sides get the same text, so a mismatch cannot be found; only the pair check's other
  // refusals, such as the empty password its result is named for, can apply.
  if (auto empty = PasswordPairRefusal(password->view(), password->view())) {
    Message(*empty, MessageIcon::Exclamation);
    return std::nullopt;
  }
  // The same passphrase serves every file of the run: judged once.
  if (kind == PasswordKind::Strong && !source.judged) {
    source.judged = true;
    WarnIfWeak(password->view());
  }
  return password;
}

void ConsoleDesktop::WarnIfWeak(std::string_view passphrase) const {
  const PassphraseStrength strength = EstimateStrength(passphrase);
  if (!strength.weak) return;
  Report("warning: this passphrase is weak: " + strength.weakness +
         " It is used all the same; several unrelated words make a strong passphrase.");
}

void ConsoleDesktop::CryptMade(const std::string&, const MethodEntry& method) {
  // A keyed method produces no report. ProtectingMethod supplies the word the report suggests for
  // -m.
  if (method.keyed) return;
  // Said under -q too: the crypt is no protection, whatever the script expects of it.
  Report(std::string(method.cliWord) +
         " does not protect the file: anyone who knows the format can read it (use -m " +
         std::string(ProtectingMethod().cliWord) + ").");
}

int ConsoleDesktop::PasswordTries() const {
  // A file or descriptor yields the same line on every try, so it gets one try; a terminal gets
  // kPasswordTries.
  return m_settings.password.kind == PasswordInput::Kind::Terminal ? kPasswordTries : 1;
}

std::optional<SecretBuffer> ConsoleDesktop::AskDecryptPassword(const PasswordPrompt& prompt) {
  const PasswordKind kind = prompt.kind;
  if (m_settings.password.kind == PasswordInput::Kind::Terminal) {
    // After a wrong password another is typed, and serves the rest of the run.
    if (prompt.attempt > 1) m_runDecryptPassword.reset();
    return TypedForTheRun(m_runDecryptPassword, m_settings.askEach,
                          [this, kind] { return DecryptPasswordFromTerminal(kind); });
  }
  // From a file or descriptor the same line comes back on every call. The empty case is handled
  // first: PasswordPairRefusal of two empty texts supplies the dialog's wording, and value_or
  // gives an empty message if it returns none.
  std::optional<SecretBuffer> password = PasswordFromInput(m_inputPassword);
  if (!password) return std::nullopt;
  // The dialog takes no empty password; from a file or a descriptor it ends like Cancel.
  if (password->empty()) {
    Message(PasswordPairRefusal({}, {}).value_or(std::string()), MessageIcon::Exclamation);
    return std::nullopt;
  }
  if (auto refusal = TypedPasswordRefusal(password->view(), kind)) {
    Message(*refusal, MessageIcon::Exclamation);
    return std::nullopt;
  }
  return password;
}

std::optional<std::string> ConsoleDesktop::AskStatisticsFile() {
  // Answers with the file SetCurrentFile named; when none is set the question ends like Cancel.
  if (m_currentFile.empty()) return std::nullopt;
  return m_currentFile;
}

std::optional<std::string> ConsoleDesktop::AskCryptToUpgrade() {
  return AskStatisticsFile();  // the file the command line named
}

std::optional<std::string> ConsoleDesktop::AskFolderToEncrypt() {
  return AskStatisticsFile();  // the folder the command line named
}

// Always declines, because no target can be asked for here; the report names the options that
// provide one.
std::optional<std::string> ConsoleDesktop::AskUnnamedTarget(const std::string&) {
  Report(
      "this crypt holds bytes that came through standard input and records no name for them: "
      "give the file to decrypt them to with -o TARGET (-o - writes them to standard output)");
  return std::nullopt;
}

// Always declines: no other name is asked for, and the report says how to give one.
std::optional<std::string> ConsoleDesktop::AskOtherFolderName(const std::string& takenName) {
  Report("not decrypted: " + VisibleName(takenName) +
         " already exists, and a restored folder is never merged into or put in place of "
         "anything (-o names another folder)");
  return std::nullopt;
}

RestorePlace ConsoleDesktop::AskRecordedPlace(const std::string&) {
  // --to-recorded-path decides for every crypt of the run, without a question.
  return m_settings.toRecordedPath ? RestorePlace::Recorded : RestorePlace::CryptFolder;
}

// Refuses a name restored earlier in this run, or a name among the run's files after the current
// one, so one crypt's output cannot overwrite a crypt still to come. E.g. with m_runFiles [a.crp,
// b.crp] and m_position 0, restoring to b.crp is refused. next is clamped to the list size, so at
// the last file the second search covers nothing.
bool ConsoleDesktop::MayRestore(const std::string& fileName) {
  const auto has = [&fileName](auto first, auto last) {
    return std::find(first, last, fileName) != last;
  };
  if (has(m_restored.begin(), m_restored.end())) {
    Report("not decrypted: " + VisibleName(fileName) +
           " is the file of an earlier crypt of this run");
    return false;
  }
  const std::size_t next = std::min(m_position + 1, m_runFiles.size());
  if (has(m_runFiles.begin() + static_cast<std::ptrdiff_t>(next), m_runFiles.end())) {
    Report("not decrypted: " + VisibleName(fileName) +
           " is a crypt of this run that is still to be decrypted");
    return false;
  }
  return true;
}

void ConsoleDesktop::ContentsRestored(const std::string& name, RestoredKind kind) {
  // Recorded even under -q, because MayRestore depends on this list; only the message is skipped.
  m_restored.push_back(name);
  if (m_settings.quiet) return;
  Report((kind == RestoredKind::Folder ? "Restored folder: " : "Restored file: ") +
         VisibleName(name));
}

bool ConsoleDesktop::EditOptions(AppOptions&) {
  return false;  // Cancel: a profile that asks every time never blocks a script
}

bool ConsoleDesktop::ConfirmReplace(const std::string& existingName) {
  // Written directly, with a program prefix instead of the file's shown name.
  if (m_settings.force) return true;
  WriteErrorLine("quorvane-cli: " + OneLine(existingName) +
                 " already exists; not replaced (--force replaces it)");
  return false;
}

// A script cannot be asked: the flag answers, and without it the crypt is not opened.
bool ConsoleDesktop::ConfirmCostlyCrypt(std::uint64_t seconds, std::uint64_t memoryMiB) {
  if (m_settings.allowCostlyCrypt) return true;
  Report("this crypt asks for a costly key derivation (about " + std::to_string(seconds) +
         " seconds and " + std::to_string(memoryMiB) +
         " MiB of memory for each password tried); not opened (--allow-costly-crypt opens it)");
  return false;
}

void ConsoleDesktop::ShowStatistics(const CryptStatistics& statistics) {
  // When statistics are collected they are only stored in m_statistics, and nothing is printed
  // here.
  if (m_settings.collectStatistics) {
    m_statistics.push_back(statistics);
    return;
  }
  // The post-increment leaves the first entry without a blank line and puts one before each later
  // entry.
  if (m_statisticsShown++ > 0) WriteOutput("\n");
  WriteOutput(StatisticsText(statistics));
  // Flushed after each entry, so its text is out before the next file's work begins.
  std::fflush(stdout);
}

std::unique_ptr<ProgressMeter> ConsoleDesktop::NewProgressMeter() {
  // The meter draws only when DrawMeters holds; DrawMeters is evaluated once, when the meter is
  // made.
  return std::make_unique<ConsoleProgressMeter>(DrawMeters());
}

std::unique_ptr<WipeMeter> ConsoleDesktop::NewWipeMeter() {
  return std::make_unique<ConsoleWipeMeter>(DrawMeters());
}

namespace {

// The system's reason after a text, as "text (reason)"; the text alone without one. A file held
// by a lock is one this run reads (the output named like the input) or another program holds.
std::string WithReason(const std::string& text, const CFileException& cause) {
  if (cause.GetCause() == CFileException::sharingViolation) {
    return text + " (in use: it is this run's input, or another run holds it)";
  }
  // strerror of the recorded OS error; 0 means none was recorded, and the text is then used alone.
  return cause.GetOsError() == 0 ? text : text + " (" + strerror(cause.GetOsError()) + ")";
}

}  // namespace

// The file-error texts are chosen from the errno; the reason says which it was (a reader that
// closed standard output, for one, is "Broken pipe").
void ConsoleDesktop::ReportFileError(const CFileException& error) {
  Report(WithReason(error.GetErrorText(), error));
}

void ConsoleDesktop::OpenFailed(const std::string& text, const CFileException& cause) {
  Report(WithReason(text, cause));
}

Terminal* ConsoleDesktop::OpenTerminal() {
  // Opened at most once per run: a failed open stays null and is not retried, so every later
  // question finds no terminal.
  if (!m_terminalTried) {
    m_terminalTried = true;
    m_terminal = Terminal::Open();
  }
  return m_terminal.get();
}

void ConsoleDesktop::AnnounceFile(Terminal& terminal) {
  // Only the first terminal question about each file writes its name, and only when SetCurrentFile
  // asked for the announcement.
  if (!m_announce || m_announced) return;
  m_announced = true;
  terminal.Write(OneLine(m_currentFile) + "\n");
}

std::optional<SecretBuffer> ConsoleDesktop::PasswordFromInput(InputPassword& source) {
  // Reads once: later calls reuse the stored line, and a failed read stays failed, so its error is
  // reported only once.
  if (!source.read && !source.failed) {
    const PasswordInput& input = source.input;
    int fd = input.descriptor;
    std::string from = "descriptor " + std::to_string(input.descriptor);
    if (input.kind == PasswordInput::Kind::File) {
      from = input.fileName;
      // Only a file is opened and closed here. A descriptor is read and left open, so the other
      // password can be read from its next line.
      fd = open(input.fileName.c_str(), O_RDONLY | O_CLOEXEC);
    }
    SecretLine line;
    // A failed open keeps its errno for the report below.
    if (fd < 0) {
      line.status = SecretLine::Status::Error;
      line.error = errno;
    } else {
      ReadSecretLine(fd, line);
      if (input.kind == PasswordInput::Kind::File) close(fd);
    }
    if (line.status == SecretLine::Status::Error) {
      Report("cannot read the password from " + from + ": " + strerror(line.error));
    }
    if (line.status == SecretLine::Status::TooLong) {
      Report("cannot read the password from " + from + ": its first line is longer than " +
             std::to_string(kMaxSecretLine) + " bytes");
    }
    if (line.status != SecretLine::Status::Ok) {
      source.failed = true;
      return std::nullopt;
    }
    // The line is stored only in masked form: pad gets one random byte per character and masked
    // gets the text XOR pad. E.g. 'a' (0x61) with pad byte 0x0F is stored as 0x6E.
    source.pad.resize(0);
    source.masked.clear();
    for (std::size_t i = 0; i < line.text.size(); ++i) source.pad.push_back(RandomByte());
    for (std::size_t i = 0; i < line.text.size(); ++i) {
      source.masked.push_back(static_cast<char>(line.text.data()[i] ^ source.pad.data()[i]));
    }
    source.read = true;
  }
  if (source.failed) return std::nullopt;
  // Each call rebuilds the text as masked XOR pad in a new SecretBuffer, so every caller gets its
  // own copy.
  SecretBuffer password(source.masked.size());
  for (std::size_t i = 0; i < source.masked.size(); ++i) {
    password.push_back(static_cast<char>(source.masked.data()[i] ^ source.pad.data()[i]));
  }
  return password;
}

// flags names the options suggested when there is no terminal; calls without an argument use the
// default from the declaration.
Terminal* ConsoleDesktop::PasswordTerminal(const std::string& flags) {
  Terminal* terminal = OpenTerminal();
  if (terminal == nullptr) {
    Report("no terminal to ask for the password on; use " + flags);
    return nullptr;
  }
  AnnounceFile(*terminal);
  return terminal;
}

std::optional<SecretBuffer> ConsoleDesktop::EncryptPasswordFromTerminal(Terminal* terminal,
                                                                        PasswordKind kind) {
  if (terminal == nullptr) return std::nullopt;
  // Loops until an entry passes every check or a read is cancelled. Each entry is checked alone,
  // then as a pair, then as a new password; a refusal is written on the terminal and both are
  // asked again.
  for (;;) {
    std::optional<SecretBuffer> password =
        terminal->ReadSecret(std::string(kEncryptPasswordLabel) + " ");
    if (!password) return std::nullopt;
    const std::optional<SecretBuffer> confirm =
        terminal->ReadSecret(std::string(kConfirmPasswordLabel) + " ");
    if (!confirm) return std::nullopt;
    std::optional<std::string> refusal = TypedPasswordRefusal(password->view(), kind);
    if (!refusal) refusal = TypedPasswordRefusal(confirm->view(), kind);
    if (!refusal) refusal = PasswordPairRefusal(password->view(), confirm->view());
    if (refusal) {
      terminal->Write(*refusal + "\n");
    } else if (auto unfit = NewPasswordRefusal(password->view(), kind)) {
      terminal->Write(*unfit + "\n");
    } else {
      // A typed Strong passphrase is judged each time one is accepted, not once per source as with
      // input read from a file.
      if (kind == PasswordKind::Strong) WarnIfWeak(password->view());
      return password;
    }
  }
}

std::optional<SecretBuffer> ConsoleDesktop::DecryptPasswordFromTerminal(PasswordKind kind) {
  Terminal* terminal = PasswordTerminal();
  if (terminal == nullptr) return std::nullopt;
  // One entry per try, with no confirmation: only TypedPasswordRefusal sends it back, and a failed
  // read (nullopt) ends it.
  for (;;) {
    std::optional<SecretBuffer> password =
        terminal->ReadSecret(std::string(kDecryptPasswordLabel) + " ");
    if (!password) return std::nullopt;
    const std::optional<std::string> refusal = TypedPasswordRefusal(password->view(), kind);
    if (!refusal) return password;
    terminal->Write(*refusal + "\n");
  }
}

bool ConsoleDesktop::DrawMeters() const {
  // The meters need standard error to be a terminal, so redirecting it to a file or a pipe turns
  // them off.
  return !m_settings.quiet && isatty(STDERR_FILENO);
}

}  // namespace quorvane
