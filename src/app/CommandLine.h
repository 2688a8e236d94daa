#pragma once

#include <string>
#include <vector>

namespace quorvane {

// What the command line asks the program to do at start-up.
struct CommandLineInfo {
  enum class ShellCommand { FileNew, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing };
  // The commands of the file managers' actions: -encrypt, -decrypt, -check and -upgrade.
  enum class FileAction { Encrypt, Decrypt, Check, Upgrade };
  struct ActionFile {
    FileAction action;
    std::string fileName;  // bytes as given; empty for a switch that no file followed
    bool operator==(const ActionFile&) const = default;
  };

  ShellCommand command = ShellCommand::FileNew;
  std::string fileName;  // the first parameter that is no switch, before any action; bytes as given
  // The files each action switch names (every parameter that is no switch, up to the next action
  // switch), in the order given: run one after the other.
  std::vector<ActionFile> actions;
};

// Parses the parameters after the program's name. Only "-" introduces a switch ("/" begins an
// absolute path); switches are compared exactly: "-p", "-pt", "-dde", "-Embedding",
// "-Automation", "-Unregister", and the actions "-encrypt", "-decrypt", "-check", "-upgrade".
// Unknown switches are ignored. "--" ends the switches, so a file whose name begins with "-"
// can still be named. The parameters after the file name (the printer, driver and port of -pt)
// are not used.
CommandLineInfo ParseStartupCommandLine(const std::vector<std::string>& parameters);

}  // namespace quorvane
