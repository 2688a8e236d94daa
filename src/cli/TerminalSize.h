#pragma once

#include <cstddef>

namespace quorvane {

// The columns of the terminal on stderr; 80 when it does not say.
std::size_t TerminalColumns();

// While an instance lives, SIGWINCH (the terminal was resized) is noted, for the meters to
// redraw at their next update. Restores the previous handler when it goes.
class ResizeWatch {
 public:
  ResizeWatch();
  ~ResizeWatch();
  ResizeWatch(const ResizeWatch&) = delete;
  ResizeWatch& operator=(const ResizeWatch&) = delete;

  // True once after each resize.
  static bool TakeResized() noexcept;
};

}  // namespace quorvane
