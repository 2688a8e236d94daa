/*
 * Turns the program's command line into one CliRequest, or into an exit status when it asks for
 * help or version or holds a usage error. ParseCliCommandLine first checks the first non-flag word
 * against kSubcommands, then builds a CLI11 app with one subcommand per entry. Each entry's
 * SubcommandArguments object declares its options through Add, bound by reference to its own
 * fields, before parsing. After the parse, Take on the parsed command reads those fields and
 * option counts to make the request. Every error, whether from CLI11 or a UsageError thrown by
 * Take, ends in ReportUsageError, which writes it in the program's message style and returns
 * kExitUsage.
 */
#include "cli/Subcommands.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "cli/ConsoleText.h"
#include "format/CryptMethod.h"
#include "platform/QuorvaneVersion.h"

namespace quorvane {

namespace {

// Used as the app's name, in the --version text and as the prefix of every usage message and hint.
constexpr char kProgram[] = "quorvane-cli";

// A usage error the program finds itself (the parser finds the others), with a hint.
struct UsageError {
  std::string text;
  std::string hint;
};

// What each command's help ends with; the rest is said once, in the program's help.
constexpr char kSubcommandFooter[] =
    "Exit status: 0 when every file was completed, 1 when one was not, 2 for a usage error.\n"
    "quorvane-cli --help says where passwords come from and what each method gives away.\n";

// The program's --help footer; the method lists come from MethodWords, so they follow the method
// table rather than fixed text.
std::string ExitStatusText() {
  return "Exit status: 0 when every file was completed, 1 when an operation was refused, failed "
         "or\ncancelled (Ctrl-C cancels the running operation and removes its partial output), 2 "
         "for a\nusage error. Several files run one after the other; the status is that of the "
         "worst.\nPasswords are asked on the terminal with the echo off, or read from the first "
         "line of a\nfile or descriptor (one line of at most 4096 bytes); never from the command "
         "line or the\nenvironment.\n" +
         MethodWords(MethodsWanted::Unkeyed, ", ", " and ") +
         " give away, to anyone who knows the format, the password\nand the original's full "
         "path and size: use a crypt's password nowhere else, and the\n" +
         MethodWords(MethodsWanted::Keyed, ", ", " or ") +
         " method for a file that must stay secret.\n";
}

// Help without CLI11's type and exclusion notes: each option shows only its value's name.
class HelpFormatter : public CLI::Formatter {
 public:
  // Positional arguments and flags (type size 0) get nothing after their names; an option with a
  // value shows only " FILE", " N" and the like.
  std::string make_option_opts(const CLI::Option* option) const override {
    if (!option->nonpositional() || option->get_type_size() == 0) return {};
    return " " + option->get_type_name();
  }
};

// A --name/--no-name pair. Value gives 1, 0, or nullopt when neither flag was given, so the
// request can tell "not asked" from "asked off".
struct Switches {
  bool on = false;
  bool off = false;
  std::optional<int> Value() const {
    if (on) return 1;
    if (off) return 0;
    return std::nullopt;
  }
};

// --name and --no-name, which exclude each other.
void AddSwitch(CLI::App& command, Switches& value, const std::string& name,
               const std::string& onText, const std::string& offText) {
  CLI::Option* on = command.add_flag("--" + name, value.on, onText);
  CLI::Option* off = command.add_flag("--no-" + name, value.off, offText);
  // The parser then rejects giving both flags, so Value never has to choose between them.
  on->excludes(off);
}

// The option pointers stay null until Add runs, and their counts mean something only after the
// parse; Input depends on both.
struct PasswordFlags {
  std::string file;
  int descriptor = -1;
  CLI::Option* fileOption = nullptr;
  CLI::Option* descriptorOption = nullptr;

  // --password-file and --password-fd, or with a prefix ("new-") the same for another password;
  // shared says that the command reads two passwords, which may come from one descriptor.
  void Add(CLI::App& command, const std::string& prefix = "",
           const std::string& which = "the password", bool shared = false) {
    // The validators get empty descriptions so --help shows no validator note, in line with
    // HelpFormatter.
    fileOption = command
                     .add_option("--" + prefix + "password-file", file,
                                 "Read " + which + " from the first line of FILE")
                     ->type_name("FILE")
                     ->check(CLI::Validator(CLI::ExistingFile).description(""));
    descriptorOption = command
                           .add_option("--" + prefix + "password-fd", descriptor,
                                       "Read " + which + " from the first line of descriptor N" +
                                           (shared ? " (the next line when the other password "
                                                     "is read from it too)"
                                                   : ""))
                           ->type_name("N")
                           ->check(CLI::Validator(CLI::NonNegativeNumber).description(""));
    fileOption->excludes(descriptorOption);
  }

  // The counts tell whether each option was given; with neither, the default Kind::Terminal stays.
  // The two options exclude each other, so the order of the tests never decides.
  PasswordInput Input() const {
    PasswordInput input;
    if (fileOption->count() > 0) {
      input.kind = PasswordInput::Kind::File;
      input.fileName = file;
    } else if (descriptorOption->count() > 0) {
      input.kind = PasswordInput::Kind::Descriptor;
      input.descriptor = descriptor;
    }
    return input;
  }
};

// One subcommand's arguments: Add declares them on the subcommand, Take makes the request once
// the command line was parsed (throwing UsageError for what the options cannot express).
class SubcommandArguments {
 public:
  // Virtual because ParseCliCommandLine owns these objects through
  // std::unique_ptr<SubcommandArguments>.
  virtual ~SubcommandArguments() = default;
  virtual void Add(CLI::App& command) = 0;
  virtual CliRequest Take() const = 0;
};

// Each command passes its own help text, since encrypt also hides statistics.
void AddQuiet(CLI::App& command, bool& quiet, const char* text) {
  command.add_flag("-q,--quiet", quiet, text);
}

void AddAskEach(CLI::App& command, bool& askEach) {
  command.add_flag("--ask-each", askEach,
                   "Ask the password on the terminal for each file (by default the one typed "
                   "first serves the whole run)");
}

void AddAllowCostlyCrypt(CLI::App& command, bool& allow) {
  command.add_flag("--allow-costly-crypt", allow,
                   "Open a crypt whose key derivation asks for more than four passes over 1 GiB "
                   "(its time and memory are paid for every password tried)");
}

// Options that need no checking bind straight into m_request; -o and -m bind to their own members
// so Take can check them against the rest first.
class EncryptArguments final : public SubcommandArguments {
 public:
  void Add(CLI::App& command) override {
    m_outputOption = command
                         .add_option("-o,--output", m_output,
                                     "Name of the crypt (one SOURCE only); default: SOURCE with "
                                     "its last extension replaced by .crp, a folder's name with "
                                     ".crp added. - writes the crypt to standard output (not a "
                                     "terminal)")
                         ->type_name("CRYPT");
    m_methodOption = command
                         .add_option("-m,--method", m_method,
                                     MethodWords(MethodsWanted::Keyed, ", ", " or ") +
                                         " (the one that protects the file), " +
                                         MethodWords(MethodsWanted::Unkeyed, ", ", " or ") +
                                         ", in any case (default: the profile's)")
                         ->type_name("METHOD");
    AddSwitch(command, m_wipe, "wipe", "Wipe and delete the original after encryption",
              "Keep the original");
    AddSwitch(command, m_hidden, "hidden", "Mark the crypt hidden (listed in the folder's .hidden)",
              "Do not mark the crypt hidden");
    AddSwitch(command, m_crp, "crp", "Force the crypt's name to end in .CRP",
              "Use the crypt's name as given");
    command.add_flag("-y,--yes", m_request.yes, "Answer OK to the Trashed warning");
    command.add_flag("-f,--force", m_request.force,
                     "Replace a file that stands under the crypt's name");
    m_password.Add(command);
    AddAskEach(command, m_request.askEach);
    AddQuiet(command, m_request.quiet, "Show no information messages, statistics or progress");
    command
        .add_option("SOURCE", m_request.files,
                    "Files or folders to encrypt; - reads standard input (with -o; not a "
                    "terminal). A folder or standard input needs the Strong method")
        ->required();
  }

  // Works on a copy so Take stays const. For example, "encrypt a b -o x" and "encrypt -" without
  // -o both throw here, before any file is touched.
  CliRequest Take() const override {
    EncryptRequest request = m_request;
    if (m_outputOption->count() > 0) {
      if (request.files.size() > 1) {
        throw UsageError{"-o names one crypt: give a single SOURCE", {}};
      }
      request.output = m_output;
    }
    // "-" among the sources means standard input.
    const bool fromInput =
        std::find(request.files.begin(), request.files.end(), "-") != request.files.end();
    if (fromInput && !request.output) {
      throw UsageError{"standard input has no name to make the crypt's name from: give -o CRYPT",
                       {}};
    }
    if (request.ToStandardOutput() && m_wipe.on) {
      throw UsageError{"--wipe: a crypt written to standard output cannot be read back", {}};
    }
    if (request.ToStandardOutput() && m_hidden.on) {
      throw UsageError{"--hidden: standard output is no file to mark", {}};
    }
    if (fromInput && m_wipe.on) throw UsageError{"--wipe: standard input is no file to wipe", {}};
    // The count, not m_method's emptiness, decides whether -m was given.
    if (m_methodOption->count() > 0) {
      const MethodEntry* method = FindMethodByWord(m_method);
      if (method == nullptr) {
        throw UsageError{"--method: unknown method '" + m_method + "'",
                         "the methods are " + MethodWords(MethodsWanted::All, ", ", " and ")};
      }
      // The request carries the table entry's profileName, not the word as it was typed.
      request.method = std::string(method->profileName);
    }
    // An unset switch passes nullopt through unchanged.
    request.wipe = m_wipe.Value();
    request.hidden = m_hidden.Value();
    request.forceCrp = m_crp.Value();
    request.password = m_password.Input();
    return request;
  }

 private:
  EncryptRequest m_request;
  CLI::Option* m_outputOption = nullptr;
  std::string m_output;
  CLI::Option* m_methodOption = nullptr;
  std::string m_method;
  Switches m_wipe, m_hidden, m_crp;
  PasswordFlags m_password;
};

class DecryptArguments final : public SubcommandArguments {
 public:
  void Add(CLI::App& command) override {
    m_outputOption =
        command
            .add_option(
                "-o,--output", m_output,
                "Name of the decrypted file or folder (one CRYPT only); default: the crypt's "
                "folder, under the last part of the name the crypt records. - writes the "
                "bytes to standard output (not a terminal) and keeps the crypt")
            ->type_name("TARGET");
    // Built by hand rather than with AddSwitch because the two names are not a --name/--no-name
    // pair.
    CLI::Option* keep = command.add_flag("--keep", m_keep.on, "Keep the crypt after decryption");
    CLI::Option* remove =
        command.add_flag("--delete", m_keep.off, "Delete the crypt after decryption");
    keep->excludes(remove);
    command.add_flag("-f,--force", m_request.force,
                     "Replace a file that stands under the decrypted file's name");
    // The excludes call needs m_outputOption, so -o must be added before this flag.
    command
        .add_flag("--to-recorded-path", m_request.toRecordedPath,
                  "Restore to the absolute path the crypt records, also outside the crypt's "
                  "folder; without it, such a file goes into the crypt's folder")
        ->excludes(m_outputOption);
    AddAllowCostlyCrypt(command, m_request.allowCostlyCrypt);
    m_password.Add(command);
    AddAskEach(command, m_request.askEach);
    AddQuiet(command, m_request.quiet, "Show no information messages or progress");
    command.add_option("CRYPT", m_request.files, "Crypts to decrypt")->required();
  }

  CliRequest Take() const override {
    DecryptRequest request = m_request;
    if (m_outputOption->count() > 0) {
      if (request.files.size() > 1) {
        throw UsageError{"-o names one file: give a single CRYPT", {}};
      }
      request.output = m_output;
    }
    // Only --delete is refused with "-o -"; --keep agrees with what standard output does anyway.
    if (request.ToStandardOutput() && m_keep.off) {
      throw UsageError{"--delete: -o - never deletes the crypt", {}};
    }
    // "on" keeps the crypt, "off" deletes it.
    if (const std::optional<int> keep = m_keep.Value()) request.deleteCrypt = 1 - *keep;
    request.password = m_password.Input();
    return request;
  }

 private:
  DecryptRequest m_request;
  CLI::Option* m_outputOption = nullptr;
  std::string m_output;
  Switches m_keep;
  PasswordFlags m_password;
};

class CheckArguments final : public SubcommandArguments {
 public:
  void Add(CLI::App& command) override {
    AddAllowCostlyCrypt(command, m_request.allowCostlyCrypt);
    m_password.Add(command);
    AddAskEach(command, m_request.askEach);
    AddQuiet(command, m_request.quiet, "Show no information messages or progress");
    command.add_option("CRYPT", m_request.files, "Crypts to check")->required();
  }

  CliRequest Take() const override {
    CheckRequest request = m_request;
    request.password = m_password.Input();
    return request;
  }

 private:
  CheckRequest m_request;
  PasswordFlags m_password;
};

class UpgradeArguments final : public SubcommandArguments {
 public:
  void Add(CLI::App& command) override {
    // Both pairs pass shared, so each --password-fd help mentions that a second password may come
    // from the next line of the same descriptor.
    m_password.Add(command, "", "the classic crypt's password", true);
    m_newPassword.Add(command, "new-", "the new crypt's password", true);
    AddQuiet(command, m_request.quiet, "Show no information messages or progress");
    command.add_option("CRYPT", m_request.files, "Crypts to upgrade")->required();
  }

  CliRequest Take() const override {
    UpgradeRequest request = m_request;
    request.password = m_password.Input();
    request.newPassword = m_newPassword.Input();
    return request;
  }

 private:
  UpgradeRequest m_request;
  PasswordFlags m_password;
  PasswordFlags m_newPassword;
};

class StatsArguments final : public SubcommandArguments {
 public:
  void Add(CLI::App& command) override {
    command.add_flag("--json", m_request.json, "Print JSON: one object, or an array for several");
    command.add_option("CRYPT", m_request.files, "Crypts to describe")->required();
  }

  // The StatsRequest converts into CliRequest on return; there is nothing to check.
  CliRequest Take() const override { return m_request; }

 private:
  StatsRequest m_request;
};

class OptionsArguments final : public SubcommandArguments {
 public:
  void Add(CLI::App& command) override {
    command.add_flag("--json", m_request.json, "Print JSON keyed by the profile keys");
  }

  CliRequest Take() const override { return m_request; }

 private:
  OptionsRequest m_request;
};

// Every subcommand: its name, what --help says of it, and its arguments.
struct Subcommand {
  const char* name;
  const char* summary;
  // A factory rather than an object, so every call of ParseCliCommandLine declares its options on
  // fresh fields.
  std::unique_ptr<SubcommandArguments> (*make)();
};

template <typename Arguments>
std::unique_ptr<SubcommandArguments> Make() {
  return std::make_unique<Arguments>();
}

// The order here is the order of the subcommands in --help and in SubcommandList.
const Subcommand kSubcommands[] = {
    {"encrypt", "Make a crypt of each SOURCE", Make<EncryptArguments>},
    {"decrypt", "Turn each CRYPT back into its file or folder", Make<DecryptArguments>},
    {"check", "Check the password of each CRYPT (and the crypt's length) without writing anything",
     Make<CheckArguments>},
    {"upgrade",
     "Turn each classic CRYPT into a Strong crypt of the same file, under the same name and a "
     "new password; no decrypted file is written",
     Make<UpgradeArguments>},
    {"stats", "Show what each CRYPT's header records", Make<StatsArguments>},
    {"options", "Show the options the profile holds", Make<OptionsArguments>},
};

// An exact, case-sensitive comparison with each name; nullptr when none matches.
const Subcommand* FindSubcommand(std::string_view name) {
  for (const Subcommand& subcommand : kSubcommands) {
    if (name == subcommand.name) return &subcommand;
  }
  return nullptr;
}

// With the six entries the result is "encrypt, decrypt, check, upgrade, stats and options".
std::string SubcommandList() {
  std::string list;
  const std::size_t count = std::size(kSubcommands);
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) list += i + 1 == count ? " and " : ", ";
    list += kSubcommands[i].name;
  }
  return list;
}

// Writes a usage error the way every other message of the program reads, and gives status 2.
int ReportUsageError(std::string text, const std::string& hint) {
  // The parser's sentences begin in capitals ("The following argument ..."); names stay.
  if (text.size() > 1 && std::isupper(static_cast<unsigned char>(text[0])) &&
      std::islower(static_cast<unsigned char>(text[1]))) {
    // Only a capital followed by a lower-case letter is lowered: "The following..." becomes "the
    // following...", while a name such as "CRYPT" or "--wipe" stays as written.
    text.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(text.front())));
  }
  // OneLine keeps each message on a single line of the error stream.
  WriteErrorLine(std::string(kProgram) + ": error: " + OneLine(text));
  if (!hint.empty()) WriteErrorLine(std::string(kProgram) + ": hint: " + OneLine(hint));
  return kExitUsage;
}

// The first word that is not a flag: the subcommand the user meant (the program itself takes no
// option with a value).
std::optional<std::string> FirstWord(int argc, char** argv) {
  // An option value given before the command would be taken for it; the comment above relies on
  // the program having no such option. An empty argument counts as a word and is reported as an
  // unknown command.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.empty() || arg.front() != '-') return std::string(arg);
  }
  return std::nullopt;
}

// For example "run 'quorvane-cli encrypt --help' for the usage", or without the command when no
// word was found.
std::string HelpHint(const std::string& subcommand) {
  return "run '" + std::string(kProgram) + (subcommand.empty() ? "" : " " + subcommand) +
         " --help' for the usage";
}

}  // namespace

// Names in the table's order.
std::vector<std::string> SubcommandNames() {
  std::vector<std::string> names;
  for (const Subcommand& subcommand : kSubcommands) names.emplace_back(subcommand.name);
  return names;
}

std::variant<CliRequest, int> ParseCliCommandLine(int argc, char** argv) {
  const std::optional<std::string> word = FirstWord(argc, argv);
  // Checked before CLI11 sees the line, so a mistyped command gets a message that lists the
  // commands instead of the parser's own wording.
  if (word && !FindSubcommand(*word)) {
    return ReportUsageError("unknown command '" + *word + "'",
                            "the commands are " + SubcommandList());
  }

  CLI::App app{"Turns files into password-guarded crypts (.crp) and back.", kProgram};
  app.formatter(std::make_shared<HelpFormatter>());
  app.set_version_flag("--version", std::string(kProgram) + " " + kVersion);
  // Exactly one subcommand per run.
  app.require_subcommand(1);
  app.footer(ExitStatusText());

  // Keeps every arguments object alive through the parse, since CLI11 writes into their fields by
  // reference.
  std::vector<std::pair<CLI::App*, std::unique_ptr<SubcommandArguments>>> parsers;
  for (const Subcommand& subcommand : kSubcommands) {
    CLI::App* command = app.add_subcommand(subcommand.name, subcommand.summary);
    command->footer(kSubcommandFooter);
    std::unique_ptr<SubcommandArguments> arguments = subcommand.make();
    arguments->Add(*command);
    parsers.emplace_back(command, std::move(arguments));
  }

  // Empty when the line held only flags; it picks the hint, and for RequiredError the message too.
  const std::string meant = word.value_or(std::string());
  try {
    app.parse(argc, argv);
    for (const auto& [command, arguments] : parsers) {
      // Take may throw UsageError, which the last handler turns into a usage error.
      if (command->parsed()) return arguments->Take();
    }
    return ReportUsageError("a command is required", "the commands are " + SubcommandList());
  } catch (const CLI::CallForHelp& help) {
    // app.exit prints the help through CLI11 and returns its status; 0 becomes kExitCompleted.
    return app.exit(help) == 0 ? kExitCompleted : kExitUsage;
  } catch (const CLI::CallForAllHelp& help) {
    return app.exit(help) == 0 ? kExitCompleted : kExitUsage;
  } catch (const CLI::CallForVersion& version) {
    return app.exit(version) == 0 ? kExitCompleted : kExitUsage;
  } catch (const CLI::RequiredError& error) {
    // With no word the missing piece is the command itself, so the parser's sentence about a
    // required subcommand is replaced by the list of commands.
    if (meant.empty()) {
      return ReportUsageError("a command is required", "the commands are " + SubcommandList());
    }
    return ReportUsageError(error.what(), HelpHint(meant));
  } catch (const CLI::ParseError& error) {
    return ReportUsageError(error.what(), HelpHint(meant));
  } catch (const UsageError& error) {
    // Take's own hint wins; without one, the hint points to the command's --help.
    return ReportUsageError(error.text, error.hint.empty() ? HelpHint(meant) : error.hint);
  }
}

}  // namespace quorvane
