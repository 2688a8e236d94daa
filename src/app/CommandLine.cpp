/*
 * Turns the start-up parameters into a CommandLineInfo in one pass: an action switch opens a run
 * of files, any other switch sets the shell command, and the first plain parameter before any
 * action becomes the file name.
 */
#include "app/CommandLine.h"

#include <optional>

namespace quorvane {
namespace {

using ShellCommand = CommandLineInfo::ShellCommand;
using FileAction = CommandLineInfo::FileAction;

std::optional<FileAction> ActionSwitch(const std::string& name) {
  if (name == "encrypt") return FileAction::Encrypt;
  if (name == "decrypt") return FileAction::Decrypt;
  if (name == "check") return FileAction::Check;
  if (name == "upgrade") return FileAction::Upgrade;
  return std::nullopt;
}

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
  std::optional<FileAction> action;  // the last action switch
  bool actionHasFile = false;
  // Records an action switch that no file followed as an entry with an empty name; e.g. "-check
  // -encrypt a" gives {Check, ""} then {Encrypt, "a"}.
  const auto endAction = [&] {
    if (action && !actionHasFile) info.actions.push_back({*action, {}});
  };
  for (const std::string& parameter : parameters) {
    if (!switchesEnded && parameter == "--") {
      switchesEnded = true;
    } else if (!switchesEnded && parameter.size() > 1 && parameter[0] == '-') {
      if (const std::optional<FileAction> next = ActionSwitch(parameter.substr(1))) {
        endAction();
        action = next;
        actionHasFile = false;
      } else {
        ParseSwitch(parameter.substr(1), info);
      }
    } else if (action) {
      info.actions.push_back({*action, parameter});
      actionHasFile = true;
    } else if (info.fileName.empty()) {
      info.fileName = parameter;
    }
  }
  endAction();
  return info;
}

}  // namespace quorvane
