#include "support/SampleBytes.h"

#include <cstdint>

namespace quorvane::test {

// Each byte is bits 23 to 30 of a 32-bit linear congruential state, advanced once per byte from
// seed.
std::string SampleBytes(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  std::uint32_t state = seed;
  for (char& c : bytes) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 23);
  }
  return bytes;
}

}  // namespace quorvane::test
