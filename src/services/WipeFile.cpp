#include "services/WipeFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "platform/CFile.h"
#include "platform/CoreTexts.h"
#include "platform/FileIdentity.h"
#include "platform/Notices.h"
#include "platform/ProgressMeter.h"
#include "platform/Writeback.h"

namespace quorvane {

namespace {

constexpr std::size_t kWipeBlock = 16384;
// The zero blocks one write moves at most: the same bytes as one block per write, in fewer
// system calls.
constexpr std::size_t kBlocksPerWrite = 64;
constexpr int kPasses = 3;

// Closes the meter on every way out, a file error included.
class MeterCloser {
 public:
  explicit MeterCloser(WipeMeter& meter) : m_meter(meter) {}
  ~MeterCloser() { m_meter.Close(); }
  MeterCloser(const MeterCloser&) = delete;
  MeterCloser& operator=(const MeterCloser&) = delete;

 private:
  WipeMeter& m_meter;
};

}  // namespace

WipeResult WipeFile(std::string fileName, const FileIdentity& expected, Notices& notices,
                    Meters& meters) {
  alignas(kUncachedAlignment) static const std::array<char, kWipeBlock * kBlocksPerWrite> zeros{};

  CFile file;
  if (!file.Open(fileName, CFile::modeWrite | CFile::shareExclusive)) {
    notices.Message(QUORVANE_TEXT("Core", "Unable to open original file to wipe."),
                    MessageIcon::Stop);
    return WipeResult::NotOpened;
  }
  // Checked on the open file, so the file wiped is the one checked.
  const FileIdentity found = IdentityOf(file);
  if (!found.Unchanged(expected)) return WipeResult::NotTheFile;
  if (found.links > 1) return WipeResult::OtherLinks;
  // The whole length, read once: every pass overwrites exactly these bytes, so the file keeps
  // its length (64 bits, so a file past 4 GiB is wiped to its end too).
  const std::uint64_t length = file.GetLength();

  const std::unique_ptr<WipeMeter> meter = meters.NewWipeMeter();
  meter->Begin();
  const MeterCloser closer(*meter);
  for (int pass = 1; pass <= kPasses; ++pass) {
    file.SeekToBegin();
    // Whole 1 MiB parts go straight to the disk: they need no copy into the page cache, and
    // the file's cached pages go as they are overwritten. The tail, of any length, goes
    // through the cache.
    const bool uncached = WriteAroundCache(file, true);
    for (std::uint64_t written = 0; written < length;) {
      const std::size_t count =
          static_cast<std::size_t>(std::min<std::uint64_t>(length - written, zeros.size()));
      if (uncached && count < zeros.size()) WriteAroundCache(file, false);
      file.Write(zeros.data(), count);
      // The disk takes each part while the next is written; the pass's flush waits for the rest.
      StartWriteback(file, written, count);
      written += count;
      meter->Working();
    }
    if (uncached) WriteAroundCache(file, false);
    meter->SetBar(100 / (4 - pass));
    if (pass < kPasses)
      meter->SetPassLabel(FillText(QUORVANE_TEXT("Core", "Pass %1"), {std::to_string(pass + 1)}));
    file.Flush();
  }
  file.Flush();
  file.Close();
  return WipeResult::Wiped;
}

}  // namespace quorvane
