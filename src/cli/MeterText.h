#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorvane {

// What the status line of a console meter reports.
struct MeterFigures {
  int percent = 0;
  std::uint64_t bytesDone = 0;   // 0 with bytesTotal 0: no byte counts are shown
  std::uint64_t bytesTotal = 0;  // 0 with bytesDone above 0: a length known only at the end
  double seconds = 0;            // since the meter began
};

// The meter's first line for a terminal of `width` columns: the caption, the path and the
// detail (the method line, or the wipe's pass), never wider than width - 1 (writing into the
// last column makes some terminals wrap). The path is shortened from the left ("...") first,
// then left out; a terminal too narrow even then sees the line's beginning.
std::string MeterHeading(const std::string& caption, const std::string& path,
                         const std::string& detail, std::size_t width);

// The meter's second line, like pv's: a bar, the percentage, the bytes done, the rate and the
// time left ("[=====>    ]  42%  12.0 MiB  85.0 MiB/s  ETA 0:03"), fitted to width - 1
// columns. The rate goes first when it does not fit, then the bytes, the time left, and last
// the bar; the percentage always stays. Of contents whose length is not known, only the bytes
// done and the rate ("12.0 MiB  85.0 MiB/s").
std::string MeterStatus(const MeterFigures& figures, std::size_t width);

// A byte count with a binary unit: "512 B", "12.0 KiB", "3.4 GiB".
std::string ByteCountText(double bytes);
// A duration in whole seconds: "0:07", "12:34", "1:02:03".
std::string DurationText(double seconds);

}  // namespace quorvane
