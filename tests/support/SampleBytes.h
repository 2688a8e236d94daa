#pragma once

#include <cstddef>
#include <string>

namespace quorvane::test {

// size bytes holding every byte value, in no simple order; another seed gives other bytes.
std::string SampleBytes(std::size_t size, unsigned seed = 1);

}  // namespace quorvane::test
