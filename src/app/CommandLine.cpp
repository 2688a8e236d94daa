#include "app/CommandLine.h"

namespace quorvane {
namespace {

using ShellCommand = CommandLineInfo::ShellCommand;

void ParseSwitch(const std::string& name, CommandLineInfo& info) {
  if (name == "p") {
    info.command = ShellCommand::FilePrint;
  } else if (name == "pt") {
    info.command = ShellCommand::FilePrintTo;
  } else if (name == "dde") {
    info.command = ShellCommand::FileDDE;
  } else if (name == "Unregister") {
    info.command = ShellCommand::AppUnregister;
  } else if (name == "Embedding" || name == "Automation") {
    info.command = ShellCommand::FileNothing;
  }
}

}  // namespace

CommandLineInfo ParseStartupCommandLine(const std::vector<std::string>& parameters) {
  CommandLineInfo info;
  bool switchesEnded = false;
  for (const std::string& parameter : parameters) {
    if (!switchesEnded && parameter == "--") {
      switchesEnded = true;
    } else if (!switchesEnded && parameter.size() > 1 && parameter[0] == '-') {
      ParseSwitch(parameter.substr(1), info);
    } else if (info.fileName.empty()) {
      info.fileName = parameter;
    }
  }
  return info;
}

}  // namespace quorvane
