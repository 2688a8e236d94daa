#pragma once

#include <cstddef>
#include <string>

namespace quorvane::test {

// Makes a folder at root that holds what a folder crypt must give back: nested folders and an
// empty one, a symbolic link (relative, and one that leads nowhere), a private 0600 file, a
// read-only folder, a name with spaces and UTF-8, an empty file and one of bigFileBytes. Every
// entry gets a modification time with nanoseconds of its own.
void MakeSampleTree(const std::string& root, std::size_t bigFileBytes);

// Every entry under root (not root itself), one line each, sorted: its path under root, its
// kind, permission bits, modification time to the nanosecond, and a file's length and a digest
// of its bytes or a link's text. root's own bits and time come first. Two trees that give the
// same listing hold the same entries, bytes, modes, times and links.
std::string TreeListing(const std::string& root);

// Runs a shell command line (bash -c) and returns its exit status.
int RunShell(const std::string& commandLine);

// The argument quoted for the shell.
std::string ShellQuoted(const std::string& argument);

}  // namespace quorvane::test
