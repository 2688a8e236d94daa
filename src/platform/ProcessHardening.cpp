/*
 * Applies three process-wide settings at start; no result is checked, so a failing call leaves the
 * rest in place.
 */
#include "platform/ProcessHardening.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>

namespace quorvane {

void HardenProcess() noexcept {
  const struct rlimit none = {0, 0};
  setrlimit(RLIMIT_CORE, &none);
  prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  signal(SIGXFSZ, SIG_IGN);
}

}  // namespace quorvane
