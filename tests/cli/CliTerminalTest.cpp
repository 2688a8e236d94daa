// The built program on a pseudo-terminal: prompts with the echo off, the echo back after Ctrl-C,
// the Trashed question, and the meter drawn on a terminal.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "CliFixture.h"
#include "cli/ConsoleText.h"

extern char** environ;

namespace quorvane::test {
namespace {

using ::testing::Contains;
using ::testing::ContainsRegex;
using ::testing::Each;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;

// The program with a new pseudo-terminal as its controlling terminal and as stdin, stdout and
// stderr. The test types on the master side and reads what the program shows.
class PtyProcess {
 public:
  explicit PtyProcess(const CliInvocation& invocation, unsigned short columns = 100) {
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
      ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
      return;
    }
    const std::string slaveName = ptsname(m_master);
    winsize size{};
    size.ws_col = columns;
    size.ws_row = 24;
    ioctl(m_master, TIOCSWINSZ, &size);
    m_slave = open(slaveName.c_str(), O_RDWR | O_NOCTTY);  // to look at its settings

    std::vector<std::string> env{"XDG_CONFIG_HOME=" + invocation.configHome,
                                 "HOME=" + invocation.workingFolder, "TERM=xterm"};
    if (const char* path = std::getenv("PATH")) env.push_back(std::string("PATH=") + path);
    std::vector<char*> envp;
    for (std::string& line : env) envp.push_back(line.data());
    envp.push_back(nullptr);
    std::vector<std::string> args{QUORVANE_CLI_BINARY};
    args.insert(args.end(), invocation.args.begin(), invocation.args.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    m_pid = fork();
    if (m_pid == 0) {
      setsid();
      const int tty = open(slaveName.c_str(), O_RDWR);
      ioctl(tty, TIOCSCTTY, 0);
      dup2(tty, 0);
      dup2(tty, 1);
      dup2(tty, 2);
      signal(SIGINT, SIG_DFL);
      if (chdir(invocation.workingFolder.c_str()) != 0) _exit(126);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
  }
  ~PtyProcess() {
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      Wait();
    }
    if (m_slave >= 0) close(m_slave);
    if (m_master >= 0) close(m_master);
  }

  // Reads until the text has been shown after what earlier calls consumed; false on timeout.
  bool Expect(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      const std::size_t at = m_output.find(text, m_consumed);
      if (at != std::string::npos) {
        m_consumed = at + text.size();
        return true;
      }
      if (std::chrono::steady_clock::now() > deadline || !ReadSome(100)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
      }
    }
  }
  void Type(const std::string& text) {
    ASSERT_EQ(write(m_master, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  // Reads what is left and returns the exit status.
  int Wait() {
    while (ReadSome(100)) {
    }
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  bool EchoOn() const {
    termios settings{};
    return tcgetattr(m_slave, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
  }
  const std::string& Output() const { return m_output; }
  pid_t Pid() const { return m_pid; }
  // Gives the terminal a new width; the kernel tells the program with SIGWINCH.
  void Resize(unsigned short columns) {
    winsize size{};
    size.ws_col = columns;
    size.ws_row = 24;
    ASSERT_EQ(ioctl(m_master, TIOCSWINSZ, &size), 0);
  }

 private:
  // False once the terminal is closed on the program's side.
  bool ReadSome(int timeoutMs) {
    pollfd fd{m_master, POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) <= 0) return fd.revents == 0 && m_pid > 0 && Alive();
    char buffer[4096];
    const ssize_t count = read(m_master, buffer, sizeof buffer);
    if (count <= 0) return false;
    m_output.append(buffer, static_cast<std::size_t>(count));
    return true;
  }
  bool Alive() const {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
  }

  int m_master = -1;
  int m_slave = -1;
  pid_t m_pid = -1;
  std::string m_output;
  std::size_t m_consumed = 0;
};

using CliTerminal = CliTest;

TEST_F(CliTerminal, PasswordsAreTypedWithoutEchoAndCheckedLikeTheDialog) {
  WriteFileBytes(Path("a.txt"), SampleBytes(50000));
  PtyProcess cli(Invocation({"encrypt", "a.txt"}));
  ASSERT_TRUE(cli.Expect("Enter the password to use to encrypt the file: "));
  cli.Type("zq7x\n");
  ASSERT_TRUE(cli.Expect("Type the password again to confirm: "));
  cli.Type("zq7y\n");
  ASSERT_TRUE(cli.Expect("Passwords Do Not Match."));
  ASSERT_TRUE(cli.Expect("Enter the password to use to encrypt the file: "));
  cli.Type("\n");
  ASSERT_TRUE(cli.Expect("Type the password again to confirm: "));
  cli.Type("\n");
  ASSERT_TRUE(cli.Expect("You Must Type A Password."));
  // 32 characters whose signature the header cannot hold: refused, and another can be typed.
  std::string emoji;
  for (int i = 0; i < 32; ++i) emoji += std::string("\xF0\x9F\x98") + static_cast<char>(0x80 + i);
  ASSERT_TRUE(cli.Expect("Enter the password to use to encrypt the file: "));
  cli.Type(emoji + "\n");
  ASSERT_TRUE(cli.Expect("Type the password again to confirm: "));
  cli.Type(emoji + "\n");
  ASSERT_TRUE(cli.Expect("This password cannot be recorded in a crypt"));
  ASSERT_TRUE(cli.Expect("Enter the password to use to encrypt the file: "));
  cli.Type("zq7x\n");
  ASSERT_TRUE(cli.Expect("Type the password again to confirm: "));
  cli.Type("zq7x\n");
  ASSERT_TRUE(cli.Expect("Encryption Process Completed."));
  EXPECT_EQ(cli.Wait(), 0);
  EXPECT_THAT(cli.Output(), Not(HasSubstr("zq7"))) << "the password was echoed";
  EXPECT_THAT(cli.Output(), HasSubstr("Using Secure Encryption Method"));
  EXPECT_TRUE(cli.EchoOn());
  EXPECT_TRUE(FileExists(Path("a.crp")));

  // The password typed at the terminal opens the crypt.
  ASSERT_EQ(unlink(Path("a.txt").c_str()), 0);
  PtyProcess decrypt(Invocation({"decrypt", "a.crp"}));
  ASSERT_TRUE(decrypt.Expect("Enter the password required to decrypt the file: "));
  decrypt.Type("zq7x\n");
  ASSERT_TRUE(decrypt.Expect("Decryption Process Completed.")) << decrypt.Output();
  EXPECT_EQ(decrypt.Wait(), 0);
  EXPECT_EQ(ReadFileBytes(Path("a.txt")), SampleBytes(50000));
}

TEST_F(CliTerminal, UpgradeAsksTheOldPasswordThenANewOneTwiceAndSaysWhy) {
  WriteFileBytes(Path("a.txt"), SampleBytes(70000));
  EncryptOk({"a.txt"});
  PtyProcess cli(Invocation({"upgrade", "a.crp"}));
  ASSERT_TRUE(cli.Expect("Enter the password required to decrypt the file: "));
  cli.Type("secret\n");
  ASSERT_TRUE(
      cli.Expect("The old password is given away by the classic crypt's signature, so "
                 "the Strong crypt needs a new one."));
  ASSERT_TRUE(cli.Expect("Enter the password to use to encrypt the file: "));
  cli.Type("kq7x\n");
  ASSERT_TRUE(cli.Expect("Type the password again to confirm: "));
  cli.Type("kq7y\n");
  ASSERT_TRUE(cli.Expect("Passwords Do Not Match."));
  ASSERT_TRUE(cli.Expect("Enter the password to use to encrypt the file: "));
  cli.Type("kq7y\n");
  ASSERT_TRUE(cli.Expect("Type the password again to confirm: "));
  cli.Type("kq7y\n");
  ASSERT_TRUE(cli.Expect("Upgrade Process Completed.")) << cli.Output();
  EXPECT_EQ(cli.Wait(), 0);
  EXPECT_THAT(cli.Output(), Not(HasSubstr("kq7"))) << "a password was echoed";

  // The pair typed the second time is the one that opens the crypt.
  const CliResult opened =
      Cli({"decrypt", "-q", "-f", "--password-file", PasswordFile("kq7y\n"), "a.crp"});
  EXPECT_EQ(opened.status, 0) << opened.err;
  EXPECT_EQ(ReadFileBytes(Path("a.txt")), SampleBytes(70000));
}

// What the meter drew: each text between carriage returns and line ends, without the escape
// sequences that clear a line or move up, and without the program's message lines.
std::vector<std::string> MeterLines(const std::string& output) {
  std::vector<std::string> lines;
  std::string line;
  auto flush = [&] {
    if (!line.empty() && line.rfind("quorvane-cli:", 0) != 0) lines.push_back(line);
    line.clear();
  };
  for (std::size_t i = 0; i < output.size(); ++i) {
    if (output[i] == '\x1b' && i + 2 < output.size() && output[i + 1] == '[') {
      i += 2;  // "ESC [ K" or "ESC [ A"
    } else if (output[i] == '\r' || output[i] == '\n') {
      flush();
    } else {
      line += output[i];
    }
  }
  flush();
  return lines;
}

TEST_F(CliTerminal, MeterFitsTheTerminalAndFollowsAResize) {
  // A long name, so that the heading always fills the width it is given.
  const std::string name = std::string(150, 'n') + ".bin";
  {
    const int fd = open(Path(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 256 << 20), 0);  // a hole: quick to make, long enough to watch
    close(fd);
  }
  WriteProfile("[Options]\nAlwaysShowStats=0\n");  // only the meter and the message
  PtyProcess cli(
      Invocation({"encrypt", "-m", "secure", "--password-file", PasswordFile("pw\n"), name}), 100);
  ASSERT_TRUE(cli.Expect("ETA"));  // the status line is up
  // Held still while the terminal narrows, so that the copy is sure to go on after it.
  kill(cli.Pid(), SIGSTOP);
  const std::size_t wideEnd = cli.Output().size();
  cli.Resize(50);
  kill(cli.Pid(), SIGCONT);
  ASSERT_TRUE(cli.Expect("Encryption Process Completed."));
  EXPECT_EQ(cli.Wait(), 0);

  const auto check = [](const std::vector<std::string>& lines, std::size_t width) {
    bool heading = false;
    bool status = false;
    for (const std::string& line : lines) {
      EXPECT_LE(DisplayWidth(line), width - 1) << line;
      if (line.rfind("Encrypting File:", 0) == 0) {
        heading = true;
        // The long path is cut to fill the line, or left out where none of it fits.
        if (line.find("...") != std::string::npos) {
          EXPECT_EQ(DisplayWidth(line), width - 1) << line;
        }
        EXPECT_THAT(line, HasSubstr("Using Secure Encryption Method"));
      }
      if (line.find('[') != std::string::npos && line.find('%') != std::string::npos) {
        status = true;
      }
    }
    EXPECT_TRUE(heading) << "no heading at width " << width;
    EXPECT_TRUE(status) << "no bar and percentage at width " << width;
  };
  const std::vector<std::string> wide = MeterLines(cli.Output().substr(0, wideEnd));
  const std::vector<std::string> narrow = MeterLines(cli.Output().substr(wideEnd));
  check(wide, 100);
  check(narrow, 50);
  // At 100 columns the status has everything: bar, percentage, bytes, rate and time left.
  EXPECT_THAT(wide, Contains(MatchesRegex(
                        R"(\[[= >]+\] +[0-9]+%  [0-9.]+ (B|KiB|MiB)  )"
                        R"(([0-9.]+ (B|KiB|MiB|GiB)|- B)/s  ETA ([0-9]+:[0-9]{2}|-:--))")));
}

// The key's derivation moves no bytes: its status line is the bar and the percentage alone,
// with no byte counts or rate made up from the file's length.
TEST_F(CliTerminal, TheDerivationMeterShowsNoByteCounts) {
  WriteFileBytes(Path("note.txt"), std::string(100000, 'x'));
  WriteProfile("[Options]\nAlwaysShowStats=0\n");
  PtyProcess cli(Invocation({"encrypt", "--password-file",
                             PasswordFile("kestrel-quiet-harbour-41\n"), Path("note.txt")}),
                 100);
  ASSERT_TRUE(cli.Expect("Encryption Process Completed."));
  EXPECT_EQ(cli.Wait(), 0);
  const std::string output = cli.Output();
  const std::size_t deriving = output.find("Deriving the key from your password...");
  const std::size_t encrypting = output.find("Encrypting File:");
  ASSERT_NE(deriving, std::string::npos);
  ASSERT_NE(encrypting, std::string::npos);
  ASSERT_LT(deriving, encrypting);
  const std::vector<std::string> lines = MeterLines(output.substr(deriving, encrypting - deriving));
  EXPECT_THAT(lines, Contains(ContainsRegex(R"(\[[= >]+\] +[0-9]+%)")));
  EXPECT_THAT(lines, Each(Not(HasSubstr("B/s"))));
}

TEST_F(CliTerminal, DecryptToStandardOutputRefusesATerminal) {
  WriteFileBytes(Path("a.txt"), "secret words");
  EncryptOk({"a.txt"});
  const std::string crypt = ReadFileBytes(Path("a.crp"));
  PtyProcess cli(
      Invocation({"decrypt", "-o", "-", "--password-file", PasswordFile("secret\n"), "a.crp"}));
  ASSERT_TRUE(cli.Expect("standard output is a terminal"));
  EXPECT_EQ(cli.Wait(), 2);
  EXPECT_THAT(cli.Output(), Not(HasSubstr("secret words")));
  EXPECT_EQ(ReadFileBytes(Path("a.crp")), crypt);
}

TEST_F(CliTerminal, CtrlCAtThePromptCancelsAndRestoresTheEcho) {
  WriteFileBytes(Path("a.txt"), "data");
  PtyProcess cli(Invocation({"encrypt", "a.txt", "a.txt"}));
  ASSERT_TRUE(cli.Expect("Enter the password to use to encrypt the file: "));
  EXPECT_FALSE(cli.EchoOn()) << "the echo is off while the password is typed";
  cli.Type("half");
  cli.Type("\x03");  // Ctrl-C
  ASSERT_TRUE(cli.Expect("Cancelling Encryption Operation"));
  ASSERT_TRUE(cli.Expect("quorvane-cli: interrupted; 1 file(s) not handled"));
  EXPECT_EQ(cli.Wait(), 1);
  EXPECT_TRUE(cli.EchoOn()) << "the echo must come back after Ctrl-C";
  EXPECT_FALSE(FileExists(Path("a.crp")));
}

TEST_F(CliTerminal, TrashedWarningIsAskedOnTheTerminal) {
  WriteFileBytes(Path("a.txt"), "data");
  const std::string pw = PasswordFile("pw\n");
  const struct {
    const char* answer;
    int status;
    const char* message;
  } cases[] = {{"c\n", 1, "Cancelling Encryption Operation."},
               {"\n", 0, "Encryption Process Completed."}};  // Enter is the default, OK
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    PtyProcess cli(Invocation({"encrypt", "-m", "trashed", "--password-file", pw, "a.txt"}));
    ASSERT_TRUE(cli.Expect("Are you SURE?"));
    ASSERT_TRUE(cli.Expect("OK or Cancel? [OK] "));
    cli.Type(c.answer);
    ASSERT_TRUE(cli.Expect(c.message));
    EXPECT_EQ(cli.Wait(), c.status);
    EXPECT_EQ(FileExists(Path("a.crp")), c.status == 0);
  }
}

// Five files on the terminal: one password and one confirmation serve the run; --ask-each asks
// for each file.
TEST_F(CliTerminal, OnePasswordServesTheWholeRun) {
  const std::vector<std::string> files{"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"};
  for (const std::string& file : files) WriteFileBytes(Path(file), "data of " + file);
  std::vector<std::string> args{"encrypt", "-q", "-m", "Secure"};
  args.insert(args.end(), files.begin(), files.end());
  PtyProcess cli(Invocation(args));
  ASSERT_TRUE(cli.Expect("Enter the password to use to encrypt the file: "));
  cli.Type("one for all\n");
  ASSERT_TRUE(cli.Expect("Type the password again to confirm: "));
  cli.Type("one for all\n");
  EXPECT_EQ(cli.Wait(), 0) << cli.Output();
  std::size_t prompts = 0;
  for (std::size_t at = 0; (at = cli.Output().find("Enter the password", at)) != std::string::npos;
       ++at) {
    ++prompts;
  }
  EXPECT_EQ(prompts, 1u) << cli.Output();
  for (const std::string& file : files) {
    std::filesystem::remove(Path(file));
    const CliResult back = Cli({"decrypt", "-q", "--password-file", PasswordFile("one for all\n"),
                                Path(file.substr(0, 1) + ".crp")});
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(ReadFileBytes(Path(file)), "data of " + file);
  }

  for (const std::string& file : files) std::filesystem::remove(Path(file.substr(0, 1) + ".crp"));
  PtyProcess each(Invocation({"encrypt", "-q", "--ask-each", "a.txt", "b.txt"}));
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(each.Expect("Enter the password to use to encrypt the file: "));
    each.Type("pw\n");
    ASSERT_TRUE(each.Expect("Type the password again to confirm: "));
    each.Type("pw\n");
  }
  EXPECT_EQ(each.Wait(), 0) << each.Output();
}

// What needs no password is checked first: a run whose outputs stand already asks nothing.
TEST_F(CliTerminal, NoPasswordIsAskedWhenTheOutputExists) {
  WriteFileBytes(Path("a.txt"), "data");
  WriteFileBytes(Path("a.crp"), "an earlier crypt");
  PtyProcess cli(Invocation({"encrypt", "a.txt"}));
  EXPECT_EQ(cli.Wait(), 1);
  EXPECT_EQ(cli.Output().find("Enter the password"), std::string::npos) << cli.Output();
  EXPECT_NE(cli.Output().find("a.crp already exists; not replaced (--force replaces it)"),
            std::string::npos)
      << cli.Output();
  EXPECT_EQ(ReadFileBytes(Path("a.crp")), "an earlier crypt");
}

}  // namespace
}  // namespace quorvane::test
