#pragma once

#include <string>
#include <vector>

namespace quorvane {

// What the command line asks the program to do at start-up.
struct CommandLineInfo {
  enum class ShellCommand { FileNew, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing };

  ShellCommand command = ShellCommand::FileNew;
  std::string fileName;  // the first parameter that is no switch; bytes as given
};

// Parses the parameters after the program's name. Only "-" introduces a switch ("/" begins an
// absolute path); switches are compared exactly: "-p", "-pt", "-dde", "-Embedding",
// "-Automation", "-Unregister". Unknown switches are ignored. "--" ends the switches, so a file
// whose name begins with "-" can still be named. The parameters after the file name (the
// printer, driver and port of -pt) are not used.
CommandLineInfo ParseStartupCommandLine(const std::vector<std::string>& parameters);

}  // namespace quorvane
