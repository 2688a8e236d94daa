/*
 * Draws the operation and wipe meters as two lines on stderr that are rewritten in place.
 * ConsoleMeterLines holds all the state, and the two meter classes only forward their calls to it.
 * Begin erases any meter still shown, opens a blank heading line with the status line below it,
 * and draws both. Later updates redraw only the status line, at most once per interval, unless the
 * terminal was resized or the path changed. End erases both lines; cancelling is read from the
 * interrupt flag, not from anything drawn.
 */
#include "cli/ConsoleMeters.h"

#include <sys/stat.h>

#include <cstdio>

#include "cli/Interrupt.h"
#include "cli/TerminalSize.h"

namespace quorvane {

namespace {

using Clock = std::chrono::steady_clock;
// Updates that arrive sooner than this after the last draw are dropped unless a resize forces a
// redraw.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

// Clears the status line and the heading above it, leaving the cursor where the heading began.
constexpr const char* kEraseBoth = "\r\x1b[K\x1b[A\r\x1b[K";

void Put(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

// A name stat cannot read gives 0, which Begin takes as "no byte counts".
std::uint64_t FileSize(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

}  // namespace

ConsoleMeterLines::ConsoleMeterLines(bool draw) : m_draw(draw) {}

ConsoleMeterLines::~ConsoleMeterLines() {
  End();
}

void ConsoleMeterLines::Begin(const std::string& caption, const std::string& path,
                              const std::string& detail, std::uint64_t bytesTotal) {
  // A meter begun while another is shown first erases the old two lines, so meters never stack up
  // on the terminal.
  End();
  m_caption = caption;
  m_path = path;
  m_detail = detail;
  m_bytesTotal = bytesTotal;
  m_bytesDone.reset();
  m_percent = 0;
  m_start = Clock::now();
  if (!m_draw) return;
  // The resize watch lives only while lines are shown; End releases it.
  m_resizeWatch = std::make_unique<ResizeWatch>();
  Put("\r\x1b[K\n");  // the heading's line, then the status line below it
  m_shown = true;
  Draw(true);
}

void ConsoleMeterLines::SetDetail(const std::string& detail) {
  m_detail = detail;
  if (m_shown) Draw(true);
}

void ConsoleMeterLines::SetPercent(int percent) {
  m_percent = percent;
  if (!m_shown) return;
  // A resize is taken even when this update is too soon, and it redraws the heading too, since the
  // heading's width was fitted to the old size.
  const bool resized = ResizeWatch::TakeResized();
  if (!resized && Clock::now() - m_lastDraw < kRedrawInterval) return;
  Draw(resized);
}

void ConsoleMeterLines::SetProgress(const std::string& path, std::uint64_t bytesDone,
                                    std::uint64_t bytesTotal) {
  // Compared before m_path is overwritten; a new path redraws the heading, but only once the
  // redraw interval has passed.
  const bool newPath = path != m_path;
  m_path = path;
  m_bytesDone = bytesDone;
  m_bytesTotal = bytesTotal;
  if (!m_shown) return;
  const bool resized = ResizeWatch::TakeResized();
  if (!resized && Clock::now() - m_lastDraw < kRedrawInterval) return;
  Draw(resized || newPath);
}

void ConsoleMeterLines::End() {
  if (m_shown) Put(kEraseBoth);
  m_shown = false;
  m_resizeWatch.reset();
}

void ConsoleMeterLines::Draw(bool heading) {
  const std::size_t width = TerminalColumns();
  m_lastDraw = Clock::now();
  MeterFigures figures;
  figures.percent = m_percent;
  figures.bytesTotal = m_bytesTotal;
  // Without a told byte count, the share is split as total/100*percent plus total%100*percent/100,
  // e.g. 1050 bytes at 40% gives 10*40 + 50*40/100 = 400 + 20 = 420, and no product larger than
  // about the total is formed.
  figures.bytesDone =
      m_bytesDone.value_or(m_bytesTotal / 100 * static_cast<std::uint64_t>(m_percent) +
                           m_bytesTotal % 100 * static_cast<std::uint64_t>(m_percent) / 100);
  figures.seconds = std::chrono::duration<double>(m_lastDraw - m_start).count();
  std::string out;
  // The heading is redrawn by erasing both lines and writing it again, ending with a line break so
  // the cursor sits on the status line.
  if (heading) {
    out.append(kEraseBoth);
    out.append(MeterHeading(m_caption, m_path, m_detail, width));
    out.append("\n");
  }
  out.append("\r");
  out.append(MeterStatus(figures, width));
  // Erasing to the line's end removes what remains of a longer earlier status.
  out.append("\x1b[K");
  Put(out);
}

void ConsoleProgressMeter::Begin(const std::string& caption, const std::string& sourcePath,
                                 const std::string&, const std::string& methodLine) {
  // The bytes are those of the source; a crypt's header is a few hundred bytes of them.
  m_lines.Begin(caption, sourcePath, methodLine, FileSize(sourcePath));
}

// A step has no byte total, so only the bar and percentage are shown.
void ConsoleProgressMeter::BeginStep(const std::string& caption, const std::string& path,
                                     const std::string& detail) {
  m_lines.Begin(caption, path, detail, 0);
}

void ConsoleProgressMeter::SetPercent(int percent) {
  m_lines.SetPercent(percent);
}

// The flag is never reset, so after one interrupt every meter reports cancelled.
bool ConsoleProgressMeter::IsCancelled() const {
  return Interrupted();
}

void ConsoleProgressMeter::DestroyWindow() {
  m_lines.End();
}

void ConsoleProgressMeter::ShowProgress(const std::string& currentPath, std::uint64_t bytesDone,
                                        std::uint64_t bytesTotal) {
  m_lines.SetProgress(currentPath, bytesDone, bytesTotal);
}

void ConsoleWipeMeter::Begin() {
  // The wipe starts labelled "Pass 1"; SetPassLabel replaces the detail and redraws the heading.
  m_lines.Begin("Wiping Original File:", std::string(), "Pass 1", 0);
}

void ConsoleWipeMeter::SetBar(int position) {
  m_lines.SetPercent(position);
}

void ConsoleWipeMeter::SetPassLabel(const std::string& text) {
  m_lines.SetDetail(text);
}

void ConsoleWipeMeter::Close() {
  m_lines.End();
}

}  // namespace quorvane
