#include "cli/CliMain.h"

#include <signal.h>
#include <unistd.h>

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

// The name the encryption of a source writes its crypt under, without -o: the default name, then
// the .CRP rule when it is set.
std::string CryptNameFor(const std::string& source, const AppOptions& options) {
  const std::string crypt = DefaultCryptName(source);
  return options.ForceCryptToHaveCRPExtention ? ForceCrpExtension(crypt) : crypt;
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

// Refuses, before it runs, a file of the run whose output an earlier file of the run made:
// derived crypt names can coincide (report.txt and report.doc, or any two names under the .CRP
// rule), and two crypts can record one name. The earlier output may be the only copy of its
// file (after a wipe, or with its crypt deleted).
class RunGuard {
 public:
  enum class Kind { None, DerivedCryptNames, RecordedNames };

  RunGuard(Kind kind, const AppOptions& options, ConsoleDesktop& desktop)
      : m_kind(kind), m_options(options), m_desktop(desktop) {}

  // The refusal of the file, nullopt when it may run.
  std::optional<std::string> Refusal(const std::string& name) {
    m_output.reset();
    if (m_kind == Kind::DerivedCryptNames) {
      m_output = CryptNameFor(name, m_options);
      if (Seen(*m_output)) {
        return "not encrypted: " + *m_output + " is the crypt of an earlier file of this run";
      }
      m_outputs.push_back(*m_output);  // taken, whatever the encryption does with it
      m_output.reset();
    } else if (m_kind == Kind::RecordedNames) {
      m_output = TargetNameOf(name, m_desktop);
      if (m_output && Seen(*m_output)) {
        return "not decrypted: " + *m_output + " is the file of an earlier crypt of this run";
      }
    }
    return std::nullopt;
  }

  // A restored file counts once it is there.
  void Ran(Outcome outcome) {
    if (m_output && outcome == Outcome::Completed) m_outputs.push_back(*m_output);
  }

 private:
  bool Seen(const std::string& output) const {
    return std::find(m_outputs.begin(), m_outputs.end(), output) != m_outputs.end();
  }

  Kind m_kind;
  const AppOptions& m_options;
  ConsoleDesktop& m_desktop;
  std::optional<std::string> m_output;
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
  RunGuard::Kind guard = RunGuard::Kind::None;
  bool pendingName = true;      // the file is the command's pending name (not for stats)
  bool dashIsStandard = false;  // "-" stands for standard input and is kept as it is
  bool statisticsJson = false;  // stats --json: one listing after the run
};

// Runs the operation once per file, each as its own operation, as a drop of that file would. A
// failure does not stop the others; Ctrl-C does. The status is that of the worst.
int RunFiles(const std::vector<std::string>& files, FileRun run) {
  ConsoleDesktop desktop(std::move(run.settings));
  const auto nameOf = [&run](const std::string& file) {
    return run.dashIsStandard && file == "-" ? file : AbsoluteName(file);
  };
  std::vector<std::string> names;
  for (const std::string& file : files) names.push_back(nameOf(file));
  desktop.SetRunFiles(names);
  RunGuard guard(run.guard, run.options, desktop);
  const bool several = files.size() > 1;
  int status = kExitCompleted;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (Interrupted()) {
      WriteErrorLine("quorvane-cli: interrupted; " + std::to_string(files.size() - i) +
                     " file(s) not handled");
      return kExitNotCompleted;
    }
    const std::string name = nameOf(files[i]);
    if (const std::optional<std::string> refusal = guard.Refusal(name)) {
      WriteErrorLine(FileMessage(files[i], *refusal));
      status = kExitNotCompleted;
      continue;
    }
    AppState state;
    state.options = run.options;
    desktop.SetCurrentFile(name, files[i], several);
    desktop.SetRunPosition(i);
    if (run.pendingName) state.m_strPendingFile = name;
    const Outcome outcome = RunCommand(run.operation, state, desktop);
    guard.Ran(outcome);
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
  if (request.output) {
    run.settings.encryptTarget =
        request.ToStandardOutput() ? *request.output : AbsoluteName(*request.output);
  } else {
    run.guard = RunGuard::Kind::DerivedCryptNames;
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
  run.settings.allowCostlyCrypt = request.allowCostlyCrypt;
  if (!request.output) {
    run.guard = RunGuard::Kind::RecordedNames;
  } else if (!request.ToStandardOutput()) {
    run.settings.decryptTarget = AbsoluteName(*request.output);
  }
  return RunFiles(request.files, std::move(run));
}

int Run(const CheckRequest& request) {
  FileRun run(OnFileCheck);
  run.settings.quiet = request.quiet;
  run.settings.allowCostlyCrypt = request.allowCostlyCrypt;
  run.settings.password = request.password;
  return RunFiles(request.files, std::move(run));
}

int Run(const UpgradeRequest& request) {
  FileRun run(OnFileUpgrade);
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
