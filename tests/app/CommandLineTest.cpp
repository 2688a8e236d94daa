#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace quorvane {
namespace {

using Shell = CommandLineInfo::ShellCommand;

// The parameters as a trace shows them: "[-p][/x/a]".
std::string Shown(const std::vector<std::string>& parameters) {
  std::string shown;
  for (const auto& p : parameters) shown += "[" + p + "]";
  return shown;
}

TEST(CommandLineTest, SwitchesAndNames) {
  const struct {
    std::vector<std::string> parameters;
    Shell command;
    std::string fileName;
  } cases[] = {
      {{}, Shell::FileNew, ""},
      {{"/home/me/a.crp"}, Shell::FileNew, "/home/me/a.crp"},
      {{"a.crp", "b.crp"}, Shell::FileNew, "a.crp"},
      {{"-p", "/x/a"}, Shell::FilePrint, "/x/a"},
      {{"/x/a", "-p"}, Shell::FilePrint, "/x/a"},
      // The shell's print-to form: the file first, then printer, driver and port.
      {{"-pt", "/x/a", "Laser", "drv", "lp0"}, Shell::FilePrintTo, "/x/a"},
      {{"-dde"}, Shell::FileDDE, ""},
      {{"-Unregister"}, Shell::AppUnregister, ""},
      {{"-Unregister", "/x/a"}, Shell::AppUnregister, "/x/a"},
      // Compared exactly: other spellings are unknown switches, and are ignored.
      {{"-unregister"}, Shell::FileNew, ""},
      {{"-P", "/x/a"}, Shell::FileNew, "/x/a"},
      {{"/p", "/x/a"}, Shell::FileNew, "/p"},
      {{"--", "-p"}, Shell::FileNew, "-p"},
      {{"-"}, Shell::FileNew, "-"},
      {{"-Embedding"}, Shell::FileNothing, ""},
      {{"-Automation", "/x/a"}, Shell::FileNothing, "/x/a"},
  };
  for (const auto& c : cases) {
    const std::string shown = Shown(c.parameters);
    const CommandLineInfo info = ParseStartupCommandLine(c.parameters);
    EXPECT_EQ(info.command, c.command) << shown;
    EXPECT_EQ(info.fileName, c.fileName) << shown;
  }
}

// The action switches take every file after them, up to the next action switch; a switch that
// no file follows stands alone; other switches and "--" do not end an action's files.
TEST(CommandLineTest, ActionSwitchesAndTheirFiles) {
  using Action = CommandLineInfo::FileAction;
  using Files = std::vector<CommandLineInfo::ActionFile>;
  const struct {
    std::vector<std::string> parameters;
    std::string fileName;
    Files actions;
    Shell command = Shell::FileNew;
  } cases[] = {
      {{"-encrypt", "/x/a", "/x/b"}, "", {{Action::Encrypt, "/x/a"}, {Action::Encrypt, "/x/b"}}},
      {{"-decrypt", "/x/a.crp"}, "", {{Action::Decrypt, "/x/a.crp"}}},
      {{"-check", "/x/a.crp", "-upgrade", "/x/b.crp"},
       "",
       {{Action::Check, "/x/a.crp"}, {Action::Upgrade, "/x/b.crp"}}},
      {{"/x/first", "-encrypt", "/x/a"}, "/x/first", {{Action::Encrypt, "/x/a"}}},
      {{"-encrypt"}, "", {{Action::Encrypt, ""}}},
      {{"-upgrade", "-check", "/x/a.crp"},
       "",
       {{Action::Upgrade, ""}, {Action::Check, "/x/a.crp"}}},
      {{"-encrypt", "/x/a", "-p", "/x/b"},
       "",
       {{Action::Encrypt, "/x/a"}, {Action::Encrypt, "/x/b"}},
       Shell::FilePrint},
      {{"-encrypt", "--", "-decrypt", "-x"},
       "",
       {{Action::Encrypt, "-decrypt"}, {Action::Encrypt, "-x"}}},
      {{"-Unregister", "-encrypt", "/x/a"}, "", {{Action::Encrypt, "/x/a"}}, Shell::AppUnregister},
      // Compared exactly, as the other switches.
      {{"-Encrypt", "/x/a"}, "/x/a", {}},
      {{"--encrypt", "/x/a"}, "/x/a", {}},
  };
  for (const auto& c : cases) {
    const std::string shown = Shown(c.parameters);
    const CommandLineInfo info = ParseStartupCommandLine(c.parameters);
    EXPECT_EQ(info.fileName, c.fileName) << shown;
    EXPECT_EQ(info.actions, c.actions) << shown;
    EXPECT_EQ(info.command, c.command) << shown;
  }
}

TEST(CommandLineTest, NamesAreKeptAsTheirBytes) {
  const std::string latin1 = "/tmp/caf\xe9.txt";  // not valid UTF-8
  EXPECT_EQ(ParseStartupCommandLine({latin1}).fileName, latin1);
}

}  // namespace
}  // namespace quorvane
