/*
 * Builds the command-line grammar with CLI11: one subcommand each for encrypt, decrypt, check,
 * upgrade, stats and options, with options bound to locals and to a single CliRequest. After
 * parsing, the parsed subcommand's values are copied into that request. Rules that involve two
 * options together, such as -o with several files or --delete with -o -, are checked after parsing
 * and thrown as CLI11 validation errors, so they are printed and given a status the same way as
 * CLI11's own errors. Password sources are collected per subcommand in PasswordFlags and turned
 * into PasswordInput only after parsing, because which option was given is read from the
 * CLI::Option counts. Help, version and errors produce an exit status instead of a request.
 */
#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <string>

#include "format/CryptMethod.h"
#include "platform/QuorvaneVersion.h"

namespace quorvane {

namespace {

// Used as the footer of the main help and of every subcommand's help, so each help page ends with
// the exit codes and the allowed password sources.
constexpr const char* kExitStatusText =
    "Exit status: 0 when every file was completed, 1 when an operation was refused, failed or\n"
    "cancelled (Ctrl-C cancels the running operation and removes its partial output), 2 for a\n"
    "usage error. Several files run one after the other; the status is that of the worst.\n"
    "Passwords are asked on the terminal with the echo off, or read from the first line of a\n"
    "file or descriptor (one line of at most 4096 bytes); never from the command line or the\n"
    "environment.\n"
    "Quick, Secure, Maximum and Trashed give away, to anyone who knows the format, the password\n"
    "and the original's full path and size: use a crypt's password nowhere else, and the\n"
    "Strong method for a file that must stay secret.\n";

// Help without CLI11's type and exclusion notes: each option shows only its value's name.
class HelpFormatter : public CLI::Formatter {
 public:
  // Gives the text shown after an option's names: empty for positionals and for flags (type size
  // 0), otherwise a space and the type_name set at registration, e.g. " FILE" for --password-file.
  std::string make_option_opts(const CLI::Option* option) const override {
    if (!option->nonpositional() || option->get_type_size() == 0) return {};
    return " " + option->get_type_name();
  }
};

// Holds the two bools of a --name/--no-name pair. Value maps them to the tri-state the request
// keeps: 1 for --name, 0 for --no-name, and nullopt for neither, which keeps the profile's value.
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
  // Giving both names of the pair is refused at parse time and ends as a usage error.
  on->excludes(off);
}

// The fields CLI11 writes into, plus the Option handles ToPasswordInput later reads to learn which
// option was given. The handles belong to the App and are usable only while it lives.
struct PasswordFlags {
  std::string file;
  int descriptor = -1;
  CLI::Option* fileOption = nullptr;
  CLI::Option* descriptorOption = nullptr;
};

// --password-file and --password-fd, or with a prefix ("new-") the same for another password.
void AddPasswordFlags(CLI::App& command, PasswordFlags& flags, const std::string& prefix = "",
                      const std::string& which = "the password") {
  // The "new-" prefix gives --new-password-file and --new-password-fd, so one command can take two
  // independent password sources.
  flags.fileOption = command
                         .add_option("--" + prefix + "password-file", flags.file,
                                     "Read " + which + " from the first line of FILE")
                         ->type_name("FILE")
                         ->check(CLI::Validator(CLI::ExistingFile).description(""));
  flags.descriptorOption =
      command
          .add_option("--" + prefix + "password-fd", flags.descriptor,
                      "Read " + which +
                          " from the first line of descriptor N (the next line when "
                          "the other password is read from it too)")
          ->type_name("N")
          ->check(CLI::Validator(CLI::NonNegativeNumber).description(""));
  flags.fileOption->excludes(flags.descriptorOption);
}

// Chooses by option counts, not values: the file first, then the descriptor. With neither given,
// the PasswordInput keeps its default-constructed kind.
PasswordInput ToPasswordInput(const PasswordFlags& flags) {
  PasswordInput input;
  if (flags.fileOption->count() > 0) {
    input.kind = PasswordInput::Kind::File;
    input.fileName = flags.file;
  } else if (flags.descriptorOption->count() > 0) {
    input.kind = PasswordInput::Kind::Descriptor;
    input.descriptor = flags.descriptor;
  }
  return input;
}

}  // namespace

// Each offered name is cut at its first space; when there is none, find returns npos and substr
// keeps the whole name. The full text of the first match in kMethodChoices is returned.
std::optional<std::string> CanonicalMethodName(const std::string& name) {
  // The first word of an offered name, in any case: "trashed" for "Trashed (See Help)".
  const auto lower = [](std::string_view text) {
    std::string folded;
    for (char c : text) folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
  };
  for (const MethodChoice& choice : kMethodChoices) {
    // The two words must be equal: a prefix such as "sec" matches no choice, so it gives nullopt.
    if (lower(name) == lower(choice.name.substr(0, choice.name.find(' ')))) {
      return std::string(choice.name);
    }
  }
  return std::nullopt;
}

std::variant<CliRequest, int> ParseCliCommandLine(int argc, char** argv) {
  CLI::App app{"Turns files into password-guarded crypts (.crp) and back.", "quorvane-cli"};
  app.formatter(std::make_shared<HelpFormatter>());
  app.set_version_flag("--version", std::string("quorvane-cli ") + kVersion);
  // Exactly one subcommand is required, so after a successful parse one branch below applies; the
  // final else stands for options.
  app.require_subcommand(1);
  app.footer(kExitStatusText);

  CliRequest request;
  // Shared storage: encrypt and decrypt both bind -o to output and -m lands in method, and only
  // the parsed subcommand writes to them.
  std::string output;
  std::string method;

  CLI::App* encrypt = app.add_subcommand("encrypt", "Make a crypt of each SOURCE");
  encrypt->footer(kExitStatusText);
  CLI::Option* encryptOutput =
      encrypt
          ->add_option("-o,--output", output,
                       "Name of the crypt (one SOURCE only); default: SOURCE with its last "
                       "extension replaced by .crp")
          ->type_name("CRYPT");
  CLI::Option* methodOption =
      encrypt
          ->add_option(
              "-m,--method", method,
              "Strong (the one that protects the file), Quick, Secure, Maximum or Trashed, in any "
              "case (default: the profile's)")
          ->type_name("METHOD")
          ->check(CLI::Validator(
              [](std::string& value) {
                // CLI11 accepts the value when the returned string is empty and shows any other
                // text as the error. The value stays as typed; the full name is looked up again
                // after parsing.
                return CanonicalMethodName(value)
                           ? std::string()
                           : "unknown method '" + value +
                                 "': use Strong, Quick, Secure, Maximum or Trashed";
              },
              ""));
  // Each pair feeds an optional request field, so a run that gives neither flag leaves the
  // profile's setting in force.
  Switches wipe, hidden, crp;
  AddSwitch(*encrypt, wipe, "wipe", "Wipe and delete the original after encryption",
            "Keep the original");
  AddSwitch(*encrypt, hidden, "hidden", "Mark the crypt hidden (listed in the folder's .hidden)",
            "Do not mark the crypt hidden");
  AddSwitch(*encrypt, crp, "crp", "Force the crypt's name to end in .CRP",
            "Use the crypt's name as given");
  encrypt->add_flag("-y,--yes", request.yes, "Answer OK to the Trashed warning");
  encrypt->add_flag("-f,--force", request.force,
                    "Replace a file that stands under the crypt's name");
  PasswordFlags encryptPassword;
  AddPasswordFlags(*encrypt, encryptPassword);
  encrypt->add_flag("-q,--quiet", request.quiet,
                    "Show no information messages, statistics or progress");
  std::vector<std::string> sources;
  // required() makes a bare "encrypt" a usage error; every remaining positional word is collected
  // into sources.
  encrypt->add_option("SOURCE", sources, "Files to encrypt")->required();

  CLI::App* decrypt = app.add_subcommand("decrypt", "Turn each CRYPT back into its file");
  decrypt->footer(kExitStatusText);
  CLI::Option* decryptOutput =
      decrypt
          ->add_option("-o,--output", output,
                       "Name of the decrypted file (one CRYPT only); default: the crypt's "
                       "folder, under the last part of the name the crypt records. - writes the "
                       "bytes to standard output (not a terminal) and keeps the crypt")
          ->type_name("TARGET");
  Switches keep;  // "on" keeps the crypt, "off" deletes it
  CLI::Option* keepOption = decrypt->add_flag("--keep", keep.on, "Keep the crypt after decryption");
  CLI::Option* deleteOption =
      decrypt->add_flag("--delete", keep.off, "Delete the crypt after decryption");
  // --keep and --delete form a switch pair whose names do not follow the --no- pattern, so they
  // are wired here instead of through AddSwitch.
  keepOption->excludes(deleteOption);
  decrypt->add_flag("-f,--force", request.force,
                    "Replace a file that stands under the decrypted file's name");
  decrypt
      ->add_flag("--to-recorded-path", request.toRecordedPath,
                 "Restore to the absolute path the crypt records, also outside the crypt's "
                 "folder; without it, such a file goes into the crypt's folder")
      ->excludes(decryptOutput);
  PasswordFlags decryptPassword;
  AddPasswordFlags(*decrypt, decryptPassword);
  decrypt->add_flag("-q,--quiet", request.quiet, "Show no information messages or progress");
  std::vector<std::string> crypts;
  decrypt->add_option("CRYPT", crypts, "Crypts to decrypt")->required();

  CLI::App* check = app.add_subcommand(
      "check",
      "Check the password of each CRYPT (and the crypt's length) without writing anything");
  check->footer(kExitStatusText);
  PasswordFlags checkPassword;
  AddPasswordFlags(*check, checkPassword);
  check->add_flag("-q,--quiet", request.quiet, "Show no information messages or progress");
  std::vector<std::string> checkFiles;
  check->add_option("CRYPT", checkFiles, "Crypts to check")->required();

  CLI::App* upgrade = app.add_subcommand(
      "upgrade",
      "Turn each classic CRYPT into a Strong crypt of the same file, under the same name and a "
      "new password; no decrypted file is written");
  upgrade->footer(kExitStatusText);
  PasswordFlags upgradePassword;
  AddPasswordFlags(*upgrade, upgradePassword, "", "the classic crypt's password");
  PasswordFlags upgradeNewPassword;
  // The two pairs exclude only within themselves: the old password may come from a file while the
  // new one comes from a descriptor.
  AddPasswordFlags(*upgrade, upgradeNewPassword, "new-", "the Strong crypt's new password");
  upgrade->add_flag("-q,--quiet", request.quiet, "Show no information messages or progress");
  std::vector<std::string> upgradeFiles;
  upgrade->add_option("CRYPT", upgradeFiles, "Crypts to upgrade")->required();

  CLI::App* stats = app.add_subcommand("stats", "Show what each CRYPT's header records");
  stats->footer(kExitStatusText);
  stats->add_flag("--json", request.json, "Print JSON: one object, or an array for several");
  std::vector<std::string> statsFiles;
  stats->add_option("CRYPT", statsFiles, "Crypts to describe")->required();

  CLI::App* options = app.add_subcommand("options", "Show the options the profile holds");
  options->footer(kExitStatusText);
  options->add_flag("--json", request.json, "Print JSON keyed by the profile keys");

  try {
    // parse throws CLI::ParseError for --help and --version as well as for real errors; all of
    // them reach the catch below.
    app.parse(argc, argv);
    if (encrypt->parsed()) {
      // Throwing ValidationError here sends this check through the same printing and status as the
      // errors CLI11 finds itself.
      if (encryptOutput->count() > 0 && sources.size() > 1) {
        throw CLI::ValidationError("-o", "-o names one crypt: give a single SOURCE");
      }
      request.command = CliRequest::Command::Encrypt;
      request.files = sources;
      if (encryptOutput->count() > 0) request.output = output;
      // The validator has already accepted method, so this lookup finds a choice; e.g. -m QUICK
      // stores that choice's full name.
      if (methodOption->count() > 0) request.method = CanonicalMethodName(method);
      request.wipe = wipe.Value();
      request.hidden = hidden.Value();
      request.forceCrp = crp.Value();
      request.password = ToPasswordInput(encryptPassword);
    } else if (decrypt->parsed()) {
      if (decryptOutput->count() > 0 && crypts.size() > 1) {
        throw CLI::ValidationError("-o", "-o names one file: give a single CRYPT");
      }
      request.command = CliRequest::Command::Decrypt;
      request.files = crypts;
      if (decryptOutput->count() > 0) request.output = output;
      // An absent -o leaves output nullopt, which never equals "-", so only an explicit "-o -"
      // selects standard output.
      request.toStandardOutput = request.output == "-";
      if (request.toStandardOutput && keep.off) {
        throw CLI::ValidationError("--delete", "-o - never deletes the crypt");
      }
      // With neither flag, deleteCrypt stays nullopt; --keep gives 0 and --delete gives 1.
      if (keep.on) request.deleteCrypt = 0;
      if (keep.off) request.deleteCrypt = 1;
      request.password = ToPasswordInput(decryptPassword);
    } else if (check->parsed()) {
      request.command = CliRequest::Command::Check;
      request.files = checkFiles;
      request.password = ToPasswordInput(checkPassword);
    } else if (upgrade->parsed()) {
      request.command = CliRequest::Command::Upgrade;
      request.files = upgradeFiles;
      request.password = ToPasswordInput(upgradePassword);
      request.newPassword = ToPasswordInput(upgradeNewPassword);
    } else if (stats->parsed()) {
      request.command = CliRequest::Command::Stats;
      request.files = statsFiles;
    } else {
      request.command = CliRequest::Command::Options;
    }
  } catch (const CLI::ParseError& error) {
    // app.exit prints the help, version or error text and returns CLI11's status. Status 0 (help,
    // version) becomes kExitCompleted and any other becomes kExitUsage, so the caller only sees 0
    // or 2 here.
    const int status = app.exit(error);
    return status == 0 ? kExitCompleted : kExitUsage;
  }
  return request;
}

}  // namespace quorvane
