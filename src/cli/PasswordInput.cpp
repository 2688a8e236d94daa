/*
 * Reads one password line from a descriptor into a SecretLine, one byte per read so nothing past
 * the line end is consumed. Each call resets the whole SecretLine first, and every status other
 * than Ok leaves its text empty.
 */
#include "cli/PasswordInput.h"

#include <string.h>
#include <unistd.h>

#include <cerrno>

#include "cli/Interrupt.h"

namespace quorvane {

// Fields are reset here because a caller may reuse one SecretLine for a second password from the
// same descriptor.
void ReadSecretLine(int descriptor, SecretLine& line) {
  line.text.clear();
  line.status = SecretLine::Status::Ok;
  line.sawLineEnd = false;
  line.bytesRead = 0;
  line.error = 0;
  for (;;) {
    if (Interrupted()) {  // Ctrl-C before the read began would otherwise not end it
      line.status = SecretLine::Status::Interrupted;
      line.text.clear();
      return;
    }
    char c = 0;
    const ssize_t count = read(descriptor, &c, 1);
    if (count == 1) {
      ++line.bytesRead;
      if (c == '\n') {
        line.sawLineEnd = true;
        break;
      }
      // The size test comes first, so push_back runs only while the limit is not yet reached; the
      // 4097th byte before a line end therefore gives TooLong.
      const bool kept = line.text.size() < kMaxSecretLine && line.text.push_back(c);
      c = 0;
      if (!kept) {
        line.status = SecretLine::Status::TooLong;
        line.text.clear();
        return;
      }
      continue;
    }
    if (count == 0) break;
    if (errno == EINTR) continue;  // the loop's first test looks at the flag
    line.status = SecretLine::Status::Error;
    line.error = errno;
    line.text.clear();
    return;
  }
  // Only a line that really ended in "\n" loses a trailing "\r": "pw\r\n" gives "pw", while input
  // that ends on "pw\r" keeps the "\r".
  if (line.sawLineEnd && !line.text.empty() && line.text.view().back() == '\r') {
    line.text.pop_back();
  }
}

}  // namespace quorvane
