/*
 * Starts the command-line program as a child with a controlled environment and set descriptors,
 * then collects what it wrote and how it ended. The constructor builds the environment and
 * argument vectors and fills the optional descriptor-3 pipe. It then forks; the child rewires its
 * descriptors and execs, while the parent keeps only the reading ends of the stdout and stderr
 * pipes. Wait drains both pipes with poll until each reaches its end, then reaps the child and
 * folds its status into one number. Running only peeks without reaping, so reaping happens in Wait
 * alone, which the destructor calls after killing a child not yet reaped.
 */
#include "CliProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace quorvane::test {

namespace {

// Reads at most 4096 bytes. On end of file, or on any error other than EINTR, it closes fd and
// sets it to -1, and that is how Wait's loop learns the stream is done; an interrupted read leaves
// fd open for the next poll.
void ReadInto(int& fd, std::string& sink) {
  char buffer[4096];
  const ssize_t count = read(fd, buffer, sizeof buffer);
  if (count > 0) {
    sink.append(buffer, static_cast<std::size_t>(count));
  } else if (count == 0 || errno != EINTR) {
    close(fd);
    fd = -1;
  }
}

}  // namespace

// A final newline adds no empty line, because start then equals err.size(): "a\nb\n" gives
// {"a","b"}, while "a\n\nb" gives {"a","","b"}, and an empty err gives no lines.
std::vector<std::string> CliResult::ErrLines() const {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < err.size()) {
    std::size_t end = err.find('\n', start);
    if (end == std::string::npos) end = err.size();
    lines.push_back(err.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Only a prefix at the very start of a line is taken off: for "x.crp", "quorvane-cli: x.crp: done"
// becomes "done", but "quorvane-cli: error: bad" stays whole.
std::vector<std::string> CliResult::MessagesAbout(const std::string& file) const {
  const std::string prefix = "quorvane-cli: " + file + ": ";
  std::vector<std::string> lines = ErrLines();
  for (std::string& line : lines) {
    if (line.rfind(prefix, 0) == 0) line.erase(0, prefix.size());
  }
  return lines;
}

CliProcess::CliProcess(const CliInvocation& invocation) {
  // extra starts at -1 so that, without descriptor3, the later checks of extra[0] >= 0 skip both
  // the dup2 and the close.
  int out[2], err[2], extra[2] = {-1, -1};
  // If a pipe cannot be made, no child starts and m_pid stays -1, so Wait returns status -1 and
  // empty output.
  if (pipe(out) != 0 || pipe(err) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return;
  }
  if (invocation.descriptor3) {
    if (pipe(extra) != 0) ADD_FAILURE() << "pipe: " << std::strerror(errno);
    // Small enough for the pipe's buffer: write it all before the child starts.
    const std::string& data = *invocation.descriptor3;
    if (write(extra[1], data.data(), data.size()) != static_cast<ssize_t>(data.size())) {
      ADD_FAILURE() << "cannot fill the descriptor pipe";
    }
    // The writing end is closed before the fork, so no process holds it, and the child's
    // descriptor 3 reaches end of file right after the data.
    close(extra[1]);
  }

  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string line = *entry;
    // The inherited HOME and XDG_CONFIG_HOME are dropped so that each appears once, as set below,
    // pointing at the test's own folders.
    if (line.rfind("XDG_CONFIG_HOME=", 0) == 0 || line.rfind("HOME=", 0) == 0) continue;
    env.push_back(line);
  }
  env.push_back("XDG_CONFIG_HOME=" + invocation.configHome);
  env.push_back("HOME=" + invocation.workingFolder);
  std::vector<char*> envp;
  // envp and argv point into the strings of env and args, which live until the constructor
  // returns; the child execs before then.
  for (std::string& line : env) envp.push_back(line.data());
  envp.push_back(nullptr);

  // argv[0] is also the path given to execve, which does no PATH search, so program must be a
  // path.
  std::vector<std::string> args{invocation.program.value_or(QUORVANE_CLI_BINARY)};
  args.insert(args.end(), invocation.args.begin(), invocation.args.end());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  m_pid = fork();
  if (m_pid == 0) {
    setsid();  // no controlling terminal: /dev/tty cannot be opened
    // The child keeps only its own ends: a reading end left open here would keep a closed
    // stdout from ever looking closed. Closed first: the dup2 calls below may reuse the numbers.
    close(out[0]);
    close(err[0]);
    // A program that reads stdin meets end of file at once, not the test runner's input.
    const int input = open(invocation.stdinFile.value_or("/dev/null").c_str(), O_RDONLY);
    dup2(input, 0);
    if (invocation.stdoutFile) {
      const int output = open(invocation.stdoutFile->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(output, 1);
    } else {
      dup2(out[1], 1);
    }
    dup2(err[1], 2);
    if (extra[0] >= 0) dup2(extra[0], 3);
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
    signal(SIGPIPE, SIG_DFL);  // as a shell starts it, whatever the test runner ignores
    if (invocation.fileSizeLimit) {
      const struct rlimit limit = {*invocation.fileSizeLimit, *invocation.fileSizeLimit};
      // Each setup step in the child has its own exit code: 125 for the limit or the identity, 126
      // for the folder, and 127 when execve fails.
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
    }
    // The group is set before the user, because once a root process has switched to another user
    // it may no longer change its group.
    if (invocation.group && setgid(*invocation.group) != 0) _exit(125);
    if (invocation.user && setuid(*invocation.user) != 0) _exit(125);
    if (chdir(invocation.workingFolder.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // The parent's copies of the writing ends must go, or the pipes would never report end of file
  // and Wait would block for good.
  close(out[1]);
  close(err[1]);
  if (extra[0] >= 0) close(extra[0]);
  // With stdoutClosed, the child writes into a pipe that has no reader, m_out stays -1, and Wait
  // reads stderr alone.
  if (invocation.stdoutClosed) {
    close(out[0]);
  } else {
    m_out = out[0];
  }
  m_err = err[0];
  if (m_pid < 0) ADD_FAILURE() << "fork: " << std::strerror(errno);
}

CliProcess::~CliProcess() {
  if (m_pid > 0) {
    // SIGKILL comes first so that the destructor never waits on a running child.
    kill(m_pid, SIGKILL);
    Wait();
  }
}

bool CliProcess::Running() const {
  if (m_pid <= 0) return false;
  siginfo_t info{};
  // WNOWAIT leaves the child to be reaped by Wait().
  if (waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
    return false;
  }
  // With WNOHANG, si_pid stays 0 while no child has exited yet. A waitid error, such as when the
  // child is already reaped, counts as not running.
  return info.si_pid == 0;
}

CliResult CliProcess::Wait() {
  CliResult result;
  // A descriptor of -1 is ignored by poll, so the loop waits only on the streams still open.
  while (m_out >= 0 || m_err >= 0) {
    pollfd fds[2] = {{m_out, POLLIN, 0}, {m_err, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // revents also carries POLLHUP, so a hang-up leads to a read that returns 0 and closes that
    // stream.
    if (m_out >= 0 && fds[0].revents != 0) ReadInto(m_out, result.out);
    if (m_err >= 0 && fds[1].revents != 0) ReadInto(m_err, result.err);
  }
  if (m_pid > 0) {
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal counts as 128 plus its number, as a shell reports it: SIGTERM (15)
    // gives 143.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // With m_pid at -1, a second Wait or the destructor skips reaping.
    m_pid = -1;
  }
  return result;
}

CliResult RunCliBinary(const CliInvocation& invocation) {
  CliProcess process(invocation);
  return process.Wait();
}

}  // namespace quorvane::test
