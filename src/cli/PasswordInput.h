#pragma once

#include <cstddef>
#include <string>

#include "platform/Secret.h"

namespace quorvane {

// Where the CLI takes passwords from. Never the command line or the environment.
struct PasswordInput {
  enum class Kind { Terminal, File, Descriptor };
  Kind kind = Kind::Terminal;
  std::string fileName;  // Kind::File
  int descriptor = -1;   // Kind::Descriptor
};

// The longest password line read, in bytes without the line end. A longer one is refused, so an
// endless input (/dev/zero, a pipe that never ends a line) ends the read.
inline constexpr std::size_t kMaxSecretLine = 4096;

// One line read from a descriptor.
struct SecretLine {
  enum class Status { Ok, Interrupted, Error, TooLong };
  Status status = Status::Ok;
  SecretBuffer text{kMaxSecretLine};  // the bytes before the line end
  bool sawLineEnd = false;            // false when the input ended first
  std::size_t bytesRead = 0;          // every byte taken from the descriptor, the line end included
  int error = 0;                      // errno for Status::Error
};

// Reads the first line of a descriptor byte by byte, so nothing after it is consumed, and gives
// it without its "\n" or "\r\n". Interrupted when Ctrl-C arrives while the read waits; TooLong,
// with nothing kept, once more than kMaxSecretLine bytes came before a line end.
void ReadSecretLine(int descriptor, SecretLine& line);

}  // namespace quorvane
