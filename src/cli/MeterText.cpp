#include "cli/MeterText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "cli/ConsoleText.h"

namespace quorvane {

namespace {

constexpr std::size_t kMinBar = 10;  // narrower, a bar says nothing a percentage does not
constexpr std::size_t kMaxBar = 40;

// The last `count` characters of a UTF-8 text, never starting inside a character.
std::string Tail(const std::string& text, std::size_t count) {
  std::size_t start = text.size();
  std::size_t taken = 0;
  while (start > 0 && taken < count) {
    --start;
    if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80) ++taken;
  }
  return text.substr(start);
}

// The first `count` characters of a UTF-8 text, never ending inside a character.
std::string Head(const std::string& text, std::size_t count) {
  std::size_t end = 0;
  std::size_t taken = 0;
  while (end < text.size()) {
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && taken++ == count) break;
    ++end;
  }
  return text.substr(0, end);
}

std::string Bar(int percent, std::size_t width) {
  const std::size_t inside = width - 2;
  const auto filled = static_cast<std::size_t>(std::clamp(percent, 0, 100)) * inside / 100;
  std::string bar = std::string("[") + std::string(filled, '=');
  if (filled < inside) bar += filled > 0 ? ">" : " ";
  bar.resize(inside + 1, ' ');
  return bar + "]";
}

std::size_t Room(std::size_t width) {
  return width > 1 ? width - 1 : 0;
}

}  // namespace

std::string ByteCountText(double bytes) {
  static constexpr std::array<const char*, 5> kUnits{"B", "KiB", "MiB", "GiB", "TiB"};
  std::size_t unit = 0;
  while (bytes >= 1024 && unit + 1 < kUnits.size()) {
    bytes /= 1024;
    ++unit;
  }
  char text[32];
  if (unit == 0) {
    std::snprintf(text, sizeof text, "%.0f B", bytes);
  } else {
    std::snprintf(text, sizeof text, "%.1f %s", bytes, kUnits[unit]);
  }
  return text;
}

std::string DurationText(double seconds) {
  const auto total = static_cast<long long>(std::max(0.0, std::round(seconds)));
  char text[32];
  if (total >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60,
                  total % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
  }
  return text;
}

std::string MeterHeading(const std::string& caption, const std::string& path,
                         const std::string& detail, std::size_t width) {
  const std::string head = OneLine(caption);
  const std::string tail = detail.empty() ? std::string() : std::string("  ") + OneLine(detail);
  std::string name = OneLine(path);
  const std::size_t room = Room(width);
  const std::size_t fixed = DisplayWidth(head) + 1 + DisplayWidth(tail);
  if (!name.empty() && fixed + DisplayWidth(name) > room) {
    // The end of the path names the file; with no room for any of it, the path goes.
    name = room > fixed + 3 ? std::string("...") + Tail(name, room - fixed - 3) : std::string();
  }
  std::string line = name.empty() ? head + tail : head + " " + name + tail;
  if (DisplayWidth(line) > room) line = Head(line, room);  // a very narrow terminal
  return line;
}

std::string MeterStatus(const MeterFigures& figures, std::size_t width) {
  char percent[8];
  std::snprintf(percent, sizeof percent, "%3d%%", std::clamp(figures.percent, 0, 100));

  // The figures as the room allows: all of them, then without the rate, then only the time
  // left, then none.
  std::string done, rate, left;
  if (figures.bytesTotal == 0 && figures.bytesDone > 0) {
    // Contents whose length is known only at their end: what came so far, and how fast.
    const auto bytes = static_cast<double>(figures.bytesDone);
    const bool timed = figures.seconds >= 0.2;
    const std::string text = ByteCountText(bytes) + "  " +
                             (timed ? ByteCountText(bytes / figures.seconds) + "/s" : "- B/s");
    return DisplayWidth(text) <= Room(width) ? text : ByteCountText(bytes);
  }
  if (figures.bytesTotal > 0) {
    const auto bytes = static_cast<double>(figures.bytesDone);
    done = ByteCountText(bytes);
    // A rate needs a moment of history; before that the time left is unknown.
    const bool timed = figures.seconds >= 0.2 && figures.bytesDone > 0;
    const double perSecond = timed ? bytes / figures.seconds : 0;
    const auto remaining =
        static_cast<double>(figures.bytesTotal - std::min(figures.bytesDone, figures.bytesTotal));
    rate = timed ? ByteCountText(perSecond) + "/s" : "- B/s";
    left = std::string("ETA ") + (timed ? DurationText(remaining / perSecond) : "-:--");
  }
  const std::array<std::string, 4> choices{
      done.empty() ? "" : std::string("  ") + done + "  " + rate + "  " + left,
      done.empty() ? "" : std::string("  ") + done + "  " + left,
      left.empty() ? "" : std::string("  ") + left, ""};
  const std::size_t room = Room(width);
  for (const std::string& choice : choices) {
    const std::string text = std::string(percent) + choice;
    const std::size_t used = DisplayWidth(text) + 2;  // two spaces after the bar
    if (used + kMinBar <= room) {
      return Bar(figures.percent, std::min(kMaxBar, room - used)) + "  " + text;
    }
  }
  std::string line = percent;
  return line.size() <= room ? line : line.substr(line.size() - std::min(line.size(), room));
}

}  // namespace quorvane
