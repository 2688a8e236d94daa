/*
 * Helpers for the CLI tests. Each CliTest has its own temporary folder, which holds the password
 * files and a config home. Every run of the built program goes through Invocation, which points
 * the program's working folder and configuration at that folder. Cli and EncryptOk are layered
 * over Invocation.
 */
#include "CliFixture.h"

#include <filesystem>
#include <sstream>

namespace quorvane::test {

void CliTest::WriteProfile(const std::string& text) const {
  // A fresh temporary folder has no config/quorvane, so the parent folders are made before the INI
  // is written.
  std::filesystem::create_directories(std::filesystem::path(ProfilePath()).parent_path());
  WriteFileBytes(ProfilePath(), text);
}

std::string CliTest::PasswordFile(const std::string& bytes, const std::string& name) const {
  // Writing the same name again replaces the earlier password, so tests pass another name to keep
  // "pw".
  WriteFileBytes(Path(name), bytes);
  return Path(name);
}

CliInvocation CliTest::Invocation(std::vector<std::string> args) const {
  CliInvocation invocation;
  invocation.args = std::move(args);
  invocation.workingFolder = m_dir.Path();
  invocation.configHome = m_dir / "config";
  return invocation;
}

CliResult CliTest::Cli(std::vector<std::string> args,
                       std::optional<std::string> descriptor3) const {
  CliInvocation invocation = Invocation(std::move(args));
  invocation.descriptor3 = std::move(descriptor3);
  return RunCliBinary(invocation);
}

void CliTest::EncryptOk(const std::vector<std::string>& args) const {
  std::vector<std::string> all{"encrypt", "-q", "--password-file", PasswordFile("secret\n")};
  all.insert(all.end(), args.begin(), args.end());
  const CliResult result = Cli(all);
  ASSERT_EQ(result.status, 0) << result.err;
  std::istringstream lines(result.err);
  for (std::string line; std::getline(lines, line);) {
    // The search starts after the "quorvane-cli: " prefix, so the second ": " is found. For
    // example, "quorvane-cli: a.txt: text" yields "text", and a line without it is kept whole.
    const std::size_t text = line.find(": ", std::string("quorvane-cli: ").size());
    const std::string message = text == std::string::npos ? line : line.substr(text + 2);
    // ClassicWarning("") starts with a space, and substr(1) drops it, so the warning matches
    // whatever method word precedes it.
    const bool classic = message.ends_with(ClassicWarning("").substr(1));
    const bool weak = message.starts_with("warning: this passphrase is weak: ");
    EXPECT_TRUE(classic || weak) << "-q leaves only warnings and failures, and there were none: "
                                 << line;
  }
}

std::string ClassicWarning(const std::string& method) {
  return method +
         " does not protect the file: anyone who knows the format can read it (use -m Strong).";
}

int MethodByte(const std::string& cryptName) {
  const std::string bytes = ReadFileBytes(cryptName);
  // The byte is read as signed. A file of three bytes or fewer gives -1.
  return bytes.size() > 3 ? static_cast<signed char>(bytes[3]) : -1;
}

std::vector<std::string> FileLines(const std::string& fileName) {
  std::vector<std::string> lines;
  if (!FileExists(fileName)) return lines;
  const std::string text = ReadFileBytes(fileName);
  std::size_t start = 0;
  // A final newline ends the loop without an empty last line, so "a\nb\n" gives {"a","b"}. Blank
  // lines in the middle are kept.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace quorvane::test
