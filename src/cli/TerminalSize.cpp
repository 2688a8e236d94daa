/*
 * Reads the width of the terminal on stderr and notes SIGWINCH in a flag that the handler sets and
 * TakeResized clears. ResizeWatch installs that handler for its lifetime and puts the earlier one
 * back when it ends.
 */
#include "cli/TerminalSize.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>

namespace quorvane {

namespace {

volatile std::sig_atomic_t g_resized = 0;
struct sigaction g_previous {};

extern "C" void OnResize(int) {
  g_resized = 1;
}

}  // namespace

std::size_t TerminalColumns() {
  winsize size{};
  // A zero width counts as unknown, just like a failed ioctl, so both give 80.
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

ResizeWatch::ResizeWatch() {
  g_resized = 0;
  struct sigaction action {};
  action.sa_handler = OnResize;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // a resize must not break a read or a write
  sigaction(SIGWINCH, &action, &g_previous);
}

ResizeWatch::~ResizeWatch() {
  sigaction(SIGWINCH, &g_previous, nullptr);
}

bool ResizeWatch::TakeResized() noexcept {
  // Any number of resizes since the last call are reported as one.
  if (g_resized == 0) return false;
  g_resized = 0;
  return true;
}

}  // namespace quorvane
