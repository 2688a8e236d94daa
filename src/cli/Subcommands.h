#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/PasswordInput.h"

namespace quorvane {

// What each subcommand asks for; options left nullopt keep the profile's value.
struct EncryptRequest {
  std::vector<std::string> files;     // "-" for standard input (the one file, with -o)
  std::optional<std::string> output;  // -o, as given; "-" for standard output
  std::optional<std::string> method;  // -m, as the options' method text
  std::optional<int> wipe;
  std::optional<int> hidden;
  std::optional<int> forceCrp;
  bool yes = false;
  bool force = false;
  bool quiet = false;
  bool askEach = false;
  PasswordInput password;

  bool ToStandardOutput() const { return output == "-"; }
  bool FromStandardInput() const { return files.size() == 1 && files.front() == "-"; }
};

struct DecryptRequest {
  std::vector<std::string> files;
  std::optional<std::string> output;  // -o, as given; "-" for standard output
  std::optional<int> deleteCrypt;
  bool force = false;
  bool quiet = false;
  bool toRecordedPath = false;
  bool allowCostlyCrypt = false;
  bool askEach = false;
  PasswordInput password;

  bool ToStandardOutput() const { return output == "-"; }
};

struct CheckRequest {
  std::vector<std::string> files;
  bool quiet = false;
  bool allowCostlyCrypt = false;
  bool askEach = false;
  PasswordInput password;
};

struct UpgradeRequest {
  std::vector<std::string> files;
  bool quiet = false;
  PasswordInput password;
  PasswordInput newPassword;  // the new crypt's password
};

struct StatsRequest {
  std::vector<std::string> files;
  bool json = false;
};

struct OptionsRequest {
  bool json = false;
};

using CliRequest = std::variant<EncryptRequest, DecryptRequest, CheckRequest, UpgradeRequest,
                                StatsRequest, OptionsRequest>;

// The exit status: 0 completed, 1 refused, failed or cancelled, 2 usage.
inline constexpr int kExitCompleted = 0;
inline constexpr int kExitNotCompleted = 1;
inline constexpr int kExitUsage = 2;

// The subcommands' names, in the order --help lists them.
std::vector<std::string> SubcommandNames();

// Parses the command line. --help and --version are printed on stdout; a usage error is told on
// stderr as "quorvane-cli: error: ..." with a hint line; the variant then holds the exit status.
std::variant<CliRequest, int> ParseCliCommandLine(int argc, char** argv);

}  // namespace quorvane
