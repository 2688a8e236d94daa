#pragma once

#include <sys/types.h>

#include <string>

#include "CliProcess.h"

namespace quorvane::test {

// The user whom file modes bind: nobody when the tests run as root (whom no mode binds), else
// the user running them.
struct Unprivileged {
  bool switched;  // the tests run as root, so the child runs as nobody
  uid_t user;
  gid_t group;
};
Unprivileged UnprivilegedUser();

// Makes the invocation run as that user, from "/", through a copy of the program in folder (the
// build folder may lie where that user cannot go, under /root); the copy is made once.
void RunAsUnprivileged(CliInvocation& invocation, const std::string& folder);

}  // namespace quorvane::test
