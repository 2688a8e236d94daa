#include "cli/CliMain.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/ConsoleDesktop.h"
#include "cli/ConsoleText.h"
#include "cli/CryptNames.h"
#include "cli/Interrupt.h"
#include "cli/Listings.h"
#include "cli/Subcommands.h"
#include "format/CryptHeader.h"
#include "format/CryptName.h"
#include "ops/CommandTexts.h"
#include "ops/Commands.h"
#include "ops/DecryptTarget.h"
#include "platform/CFile.h"
#include "platform/CFileException.h"
#include "platform/ProcessHardening.h"
#include "platform/Temporaries.h"
#include "settings/OptionsProfile.h"

namespace quorvane {

namespace {

int ExitStatusOf(Outcome outcome) {
  return outcome == Outcome::Completed ? kExitCompleted : kExitNotCompleted;
}

// The file a crypt decrypts to without -o, as the decryption will find it in the header; nullopt
// when the crypt cannot be read or decrypted at all (the decryption then reports why).
std::optional<std::string> TargetNameOf(const std::string& cryptName, ConsoleDesktop& desktop) {
  try {
    CFile crypt;
    if (!crypt.Open(cryptName, CFile::modeRead | CFile::shareExclusive)) return std::nullopt;
    const CryptHeader header = ReadCryptHeader(crypt);
    if (!HeaderIsDecryptable(header, crypt.GetLength())) return std::nullopt;
    // The console desktop answers the recorded-place question from the flags, without asking.
    const HeaderTarget target = TargetNameFromHeader(header, cryptName, desktop);
    if (target.cancelled || target.name.empty()) return std::nullopt;
    return target.name;
  } catch (const CFileException&) {
    return std::nullopt;
  }
}

// decrypt -o -: the restored bytes go to standard output.
Outcome DecryptToStandardOutput(AppState& /*app*/, Desktop& desktop,
                                const std::string& pendingFile) {
  return DecryptToOutput(pendingFile, desktop, STDOUT_FILENO, "standard output");
}

// The checks that need no password, made for every file of the run before the first password
// is asked: the input opens; the output is free, or --force lets it be replaced; and no output
// of the run is one an earlier file of the run makes (derived crypt names can coincide, as
// report.txt and report.doc, or any two names under the .CRP rule; two crypts can record one
// name), since the earlier output may be the only copy of its file after a wipe or with its
// crypt deleted. The operations check again when they run.
class RunChecks {
 public:
  // What the run writes: nothing beside its inputs (check, upgrade, -o -, stats), crypts, or
  // decrypted files.
  enum class Kind { Input, Encrypt, Decrypt };

  RunChecks(Kind kind, const char* inputText, const AppOptions& options, bool force,
            std::optional<std::string> output, ConsoleDesktop& desktop)
      : m_kind(kind),
        m_inputText(inputText),
        m_options(options),
        m_force(force),
        m_output(std::move(output)),
        m_desktop(desktop) {}

  // The refusal of the file (a whole message line), nullopt when it may run.
  std::optional<std::string> Refusal(const std::string& name, const std::string& shown) {
    if (const std::optional<std::string> unopened = InputRefusal(name)) {
      return FileMessage(shown, *unopened);
    }
    const std::optional<std::string> output = OutputOf(name);
    // An output that is the input itself is refused by the operation, which says so.
    if (!output || *output == name) return std::nullopt;
    if (std::find(m_outputs.begin(), m_outputs.end(), *output) != m_outputs.end()) {
      return FileMessage(
          shown,
          m_kind == Kind::Encrypt
              ? "not encrypted: " + *output + " is the crypt of an earlier file of this run"
              : "not decrypted: " + *output + " is the file of an earlier crypt of this run");
    }
    m_outputs.push_back(*output);
    struct stat st {};
    if (!m_force && lstat(output->c_str(), &st) == 0) {
      return "quorvane-cli: " + OneLine(*output) +
             " already exists; not replaced (--force replaces it)";
    }
    return std::nullopt;
  }

 private:
  // Why the input cannot be read, as the operation would say it with the system's reason. A
  // folder is left to the operation, which says what it makes of it.
  std::optional<std::string> InputRefusal(const std::string& name) const {
    // Standard input ("-", kept as it is only where it stands for it) is always there.
    if (m_inputText == nullptr || name == "-") return std::nullopt;
    struct stat st {};
    if (stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return std::nullopt;
    CFile input;
    CFileException cause(CFileException::none, name);
    if (input.Open(name, CFile::modeRead | CFile::shareExclusive, &cause)) return std::nullopt;
    return std::string(m_inputText) + " (" + strerror(cause.GetOsError()) + ")";
  }

  // The file the operation will write for this input, where the run can know it.
  std::optional<std::string> OutputOf(const std::string& name) const {
    if (m_kind == Kind::Encrypt) {
      const std::string crypt = m_output.value_or(DefaultCryptName(name));
      return m_options.ForceCryptToHaveCRPExtention ? ForceCrpExtension(crypt) : crypt;
    }
    if (m_kind == Kind::Decrypt) return m_output ? m_output : TargetNameOf(name, m_desktop);
    return std::nullopt;
  }

  Kind m_kind;
  const char* m_inputText;  // what the operation says of an input it cannot open; nullptr: none
  const AppOptions& m_options;
  bool m_force;
  std::optional<std::string> m_output;  // -o, absolute; none for decrypt -o -
  ConsoleDesktop& m_desktop;
  std::vector<std::string> m_outputs;
};

AppOptions ProfileOptions() {
  return OptionsProfile(DefaultProfilePath()).Load();
}

// How a subcommand runs over its files: the operation on each, the options of the run (the
// profile's with the flags laid over them, never written back), the console's settings and the
// guard.
struct FileRun {
  explicit FileRun(Command command) : operation(command), options(ProfileOptions()) {}

  Command operation;
  AppOptions options;
  ConsoleSettings settings;
  RunChecks::Kind checks = RunChecks::Kind::Input;
  const char* inputText = nullptr;    // the operation's text for an input that does not open
  std::optional<std::string> output;  // -o, absolute; none for decrypt -o -
  bool pendingName = true;            // the file is the command's pending name (not for stats)
  bool dashIsStandard = false;        // "-" stands for standard input and is kept as it is
  bool statisticsJson = false;        // stats --json: one listing after the run
};

// Runs the operation once per file, each as its own operation, as a drop of that file would,
// after the checks that need no password refused what they refuse. A failure does not stop the
// others; Ctrl-C does. The status is that of the worst.
int RunFiles(const std::vector<std::string>& files, FileRun run) {
  const bool force = run.settings.force;
  ConsoleDesktop desktop(std::move(run.settings));
  const auto nameOf = [&run](const std::string& file) {
    return run.dashIsStandard && file == "-" ? file : AbsoluteName(file);
  };
  std::vector<std::string> names;
  for (const std::string& file : files) names.push_back(nameOf(file));
  desktop.SetRunFiles(names);
  RunChecks checks(run.checks, run.inputText, run.options, force, run.output, desktop);
  std::vector<bool> refused(files.size(), false);
  int status = kExitCompleted;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (const std::optional<std::string> refusal = checks.Refusal(names[i], files[i])) {
      WriteErrorLine(*refusal);
      refused[i] = true;
      status = kExitNotCompleted;
    }
  }
  const bool several = files.size() > 1;
  // One state for the run, as the window keeps one: what the run told once stays told.
  AppState state;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (Interrupted()) {
      WriteErrorLine("quorvane-cli: interrupted; " + std::to_string(files.size() - i) +
                     " file(s) not handled");
      return kExitNotCompleted;
    }
    if (refused[i]) continue;
    state.options = run.options;
    desktop.SetCurrentFile(names[i], files[i], several);
    desktop.SetRunPosition(i);
    if (run.pendingName) state.m_strPendingFile = names[i];
    const Outcome outcome = RunCommand(run.operation, state, desktop);
    // A password typed for the run that did not open this file is asked again for the next.
    if (outcome != Outcome::Completed) desktop.ForgetRunPasswords();
    status = std::max(status, ExitStatusOf(outcome));
  }
  if (run.statisticsJson) {
    WriteOutput(StatisticsListJson(desktop.CollectedStatistics(), several));
  }
  return status;
}

int Run(const EncryptRequest& request) {
  if (request.ToStandardOutput() && isatty(STDOUT_FILENO)) {
    WriteErrorLine(
        "quorvane-cli: standard output is a terminal; encrypt -o - writes to a file or a pipe "
        "(quorvane-cli encrypt -o - SOURCE > CRYPT)");
    return kExitUsage;
  }
  if (request.FromStandardInput() && isatty(STDIN_FILENO)) {
    WriteErrorLine(
        "quorvane-cli: standard input is a terminal; encrypt - reads a file or a pipe "
        "(tar c FOLDER | quorvane-cli encrypt -m Strong -o CRYPT -)");
    return kExitUsage;
  }
  FileRun run(OnFileEncrypt);
  run.dashIsStandard = true;
  AppOptions& options = run.options;
  if (request.method) options.EncryptionMethod = *request.method;
  if (request.wipe) options.WipeandDeleteOriginalFile = *request.wipe;
  if (request.hidden) options.MarkCryptAsHiddenFile = *request.hidden;
  if (request.forceCrp) options.ForceCryptToHaveCRPExtention = *request.forceCrp;
  if (request.quiet) options.AlwaysShowStats = 0;
  run.settings.quiet = request.quiet;
  run.settings.assumeYes = request.yes;
  run.settings.force = request.force;
  run.settings.password = request.password;
  run.settings.askEach = request.askEach;
  // A crypt written to standard output is no file of the run.
  run.checks = request.ToStandardOutput() ? RunChecks::Kind::Input : RunChecks::Kind::Encrypt;
  run.inputText = kOpenForEncryptionText;
  if (request.output) {
    run.settings.encryptTarget =
        request.ToStandardOutput() ? *request.output : AbsoluteName(*request.output);
    run.output = run.settings.encryptTarget;
  }
  return RunFiles(request.files, std::move(run));
}

int Run(const DecryptRequest& request) {
  if (request.ToStandardOutput() && isatty(STDOUT_FILENO)) {
    WriteErrorLine(
        "quorvane-cli: standard output is a terminal; decrypt -o - writes to a file or a pipe "
        "(quorvane-cli decrypt -o - CRYPT > FILE)");
    return kExitUsage;
  }
  FileRun run(request.ToStandardOutput() ? DecryptToStandardOutput : OnFileDecrypt);
  // Without -o the target is the name the crypt records; with it, the name given.
  run.options.AllowNewDecryptionName = request.output ? 1 : 0;
  if (request.deleteCrypt) run.options.DeleteCryptAfterDecryption = *request.deleteCrypt;
  run.settings.quiet = request.quiet;
  run.settings.force = request.force;
  run.settings.password = request.password;
  run.settings.toRecordedPath = request.toRecordedPath;
  run.settings.askEach = request.askEach;
  run.settings.allowCostlyCrypt = request.allowCostlyCrypt;
  run.checks = request.ToStandardOutput() ? RunChecks::Kind::Input : RunChecks::Kind::Decrypt;
  run.inputText = kOpenForDecryptionText;
  if (request.output && !request.ToStandardOutput()) {
    run.settings.decryptTarget = AbsoluteName(*request.output);
    run.output = run.settings.decryptTarget;
  }
  return RunFiles(request.files, std::move(run));
}

int Run(const CheckRequest& request) {
  FileRun run(OnFileCheck);
  run.inputText = kOpenForDecryptionText;
  run.settings.quiet = request.quiet;
  run.settings.allowCostlyCrypt = request.allowCostlyCrypt;
  run.settings.askEach = request.askEach;
  run.settings.password = request.password;
  return RunFiles(request.files, std::move(run));
}

int Run(const UpgradeRequest& request) {
  FileRun run(OnFileUpgrade);
  run.inputText = kOpenForUpgradeText;
  run.settings.quiet = request.quiet;
  run.settings.password = request.password;
  run.settings.newPassword = request.newPassword;
  return RunFiles(request.files, std::move(run));
}

// The Statistics command asks the console desktop for its file, which is the current one.
int Run(const StatsRequest& request) {
  FileRun run(OnFileStatistics);
  run.settings.collectStatistics = request.json;
  run.statisticsJson = request.json;
  run.pendingName = false;
  return RunFiles(request.files, std::move(run));
}

int Run(const OptionsRequest& request) {
  const AppOptions options = ProfileOptions();
  WriteOutput(request.json ? OptionsJson(options) : OptionsText(options));
  return kExitCompleted;
}

}  // namespace

int RunCli(int argc, char** argv) {
  // Before anything else, so that Ctrl-C is a Cancel from the first moment on.
  HardenProcess();
  InstallInterruptHandlers();
  // The signals Ctrl-C and the terminal send cancel the operation, which removes its output;
  // any other that ends the process removes it on the way out.
  RemoveTemporariesOnEndingSignals({SIGINT, SIGQUIT, SIGTERM, SIGHUP});
  std::variant<CliRequest, int> parsed = ParseCliCommandLine(argc, argv);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  try {
    const int status =
        std::visit([](const auto& request) { return Run(request); }, std::get<CliRequest>(parsed));
    std::fflush(stdout);
    return status;
  } catch (const std::exception& error) {
    // RunCommand reports file errors itself; this is anything else that ended the run.
    WriteErrorLine(std::string("quorvane-cli: ") + error.what());
    return kExitNotCompleted;
  }
}

}  // namespace quorvane
