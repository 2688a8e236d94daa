#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "cli/MeterText.h"
#include "platform/ProgressMeter.h"

namespace quorvane {

class ResizeWatch;

// A meter as two lines on stderr, redrawn in place: the heading (caption, path, detail) and the
// status (bar, percentage, bytes, rate, time left). Both fit the terminal's width, read at each
// draw; the status is redrawn at most ten times a second, and both lines at the first update
// after the terminal was resized. Draws nothing when drawing is off (stderr is no terminal, -q).
class ConsoleMeterLines {
 public:
  explicit ConsoleMeterLines(bool draw);
  ~ConsoleMeterLines();
  ConsoleMeterLines(const ConsoleMeterLines&) = delete;
  ConsoleMeterLines& operator=(const ConsoleMeterLines&) = delete;

  // Shows both lines; bytesTotal 0 shows no byte counts.
  void Begin(const std::string& caption, const std::string& path, const std::string& detail,
             std::uint64_t bytesTotal);
  void SetDetail(const std::string& detail);
  void SetPercent(int percent);
  // The file now at work and the bytes done of bytesTotal (0: not known), shown at the next
  // draw; the percentage stays what SetPercent said.
  void SetProgress(const std::string& path, std::uint64_t bytesDone, std::uint64_t bytesTotal);
  // Removes both lines.
  void End();

 private:
  void Draw(bool heading);

  bool m_draw;
  bool m_shown = false;
  std::string m_caption;
  std::string m_path;
  std::string m_detail;
  std::uint64_t m_bytesTotal = 0;
  std::optional<std::uint64_t> m_bytesDone;  // as told; otherwise the percentage's share
  int m_percent = 0;
  std::chrono::steady_clock::time_point m_start;
  std::chrono::steady_clock::time_point m_lastDraw;
  std::unique_ptr<ResizeWatch> m_resizeWatch;
};

// The operation meter on the console. Cancel is Ctrl-C, whether or not anything is drawn.
class ConsoleProgressMeter : public ProgressMeter {
 public:
  explicit ConsoleProgressMeter(bool draw) : m_lines(draw) {}

  void Begin(const std::string& caption, const std::string& sourcePath,
             const std::string& targetPath, const std::string& methodLine) override;
  void BeginStep(const std::string& caption, const std::string& path,
                 const std::string& detail) override;
  void SetPercent(int percent) override;
  bool IsCancelled() const override;
  void DestroyWindow() override;
  void ShowProgress(const std::string& currentPath, std::uint64_t bytesDone,
                    std::uint64_t bytesTotal) override;

 private:
  ConsoleMeterLines m_lines;
};

// The wipe meter on the console: "Wiping Original File: Pass N" over the bar.
class ConsoleWipeMeter : public WipeMeter {
 public:
  explicit ConsoleWipeMeter(bool draw) : m_lines(draw) {}

  void Begin() override;
  void SetBar(int position) override;
  void SetPassLabel(const std::string& text) override;
  void Close() override;

 private:
  ConsoleMeterLines m_lines;
};

}  // namespace quorvane
