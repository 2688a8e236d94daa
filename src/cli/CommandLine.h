#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/PasswordInput.h"

namespace quorvane {

// What the command line asks for.
struct CliRequest {
  enum class Command { Encrypt, Decrypt, Check, Upgrade, Stats, Options };
  Command command = Command::Options;
  std::vector<std::string> files;
  std::optional<std::string> output;  // -o, as given
  bool toStandardOutput = false;      // decrypt -o -
  std::optional<std::string> method;  // -m, as the canonical method text
  // Options set for this run; nullopt keeps the profile's value.
  std::optional<int> wipe;
  std::optional<int> hidden;
  std::optional<int> forceCrp;
  std::optional<int> deleteCrypt;
  bool yes = false;
  bool force = false;
  bool quiet = false;
  bool json = false;
  bool toRecordedPath = false;  // decrypt --to-recorded-path
  PasswordInput password;
  PasswordInput newPassword;  // upgrade: the Strong crypt's password
};

// The exit status: 0 completed, 1 refused, failed or cancelled, 2 usage.
inline constexpr int kExitCompleted = 0;
inline constexpr int kExitNotCompleted = 1;
inline constexpr int kExitUsage = 2;

// The method text the options keep for a name given to -m in any case: the first word of an
// offered method ("quick", "TRASHED", ...) gives its whole name ("Trashed (See Help)"). nullopt
// for anything else.
std::optional<std::string> CanonicalMethodName(const std::string& name);

// Parses the command line. --help, --version and usage errors are handled here (printed on
// stdout, or on stderr for an error); the variant then holds the exit status.
std::variant<CliRequest, int> ParseCliCommandLine(int argc, char** argv);

}  // namespace quorvane
