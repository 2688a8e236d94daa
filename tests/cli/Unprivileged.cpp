/*
 * Picks the user a CLI child runs as, and points an invocation at a copy of the program that user
 * can reach: nobody's ids under root, the caller's own ids otherwise.
 */
#include "Unprivileged.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace quorvane::test {

Unprivileged UnprivilegedUser() {
  constexpr uid_t kNobody = 65534;
  const bool root = geteuid() == 0;
  return {root, root ? kNobody : geteuid(), root ? kNobody : getegid()};
}

void RunAsUnprivileged(CliInvocation& invocation, const std::string& folder) {
  const std::string program = (std::filesystem::path(folder) / "quorvane-cli").string();
  // The copy is made only when absent, so later calls reuse it and its mode.
  if (!std::filesystem::exists(program)) {
    std::filesystem::copy_file(QUORVANE_CLI_BINARY, program);
    EXPECT_EQ(chmod(program.c_str(), 0755), 0);
  }
  invocation.workingFolder = std::string("/");  // moved in: gcc 12 warns wrongly on "/"
  invocation.program = program;
  const Unprivileged who = UnprivilegedUser();
  if (who.switched) {
    invocation.user = who.user;
    invocation.group = who.group;
  }
}

}  // namespace quorvane::test
