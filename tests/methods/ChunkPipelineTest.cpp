#include "methods/ChunkPipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/ProgressMeter.h"

namespace quorvane::strong {
namespace {

// Records the percentages it is given and cancels once one reaches cancelAt.
class RecordingMeter : public ProgressMeter {
 public:
  explicit RecordingMeter(int cancelAt = 101) : m_cancelAt(cancelAt) {}
  void Begin(const std::string&, const std::string&, const std::string&,
             const std::string&) override {}
  void SetPercent(int percent) override { m_percents.push_back(percent); }
  bool IsCancelled() const override {
    ++m_looks;
    return !m_percents.empty() && m_percents.back() >= m_cancelAt;
  }
  void DestroyWindow() override {}

  std::vector<int> m_percents;
  mutable int m_looks = 0;

 private:
  int m_cancelAt;
};

// The chunks each batch was given, and how far ahead of the first unfinished chunk any batch
// started.
class BatchLog {
 public:
  explicit BatchLog(std::uint64_t chunkCount) : m_done(chunkCount, 0) {}

  void Start(std::uint64_t first) {
    const std::lock_guard lock(m_mutex);
    const auto unfinished =
        static_cast<std::uint64_t>(std::find(m_done.begin(), m_done.end(), 0) - m_done.begin());
    m_maxLead = std::max(m_maxLead, first - std::min(first, unfinished));
  }
  void Finish(std::uint64_t first, std::size_t count) {
    const std::lock_guard lock(m_mutex);
    for (std::uint64_t c = first; c < first + count; ++c) ++m_done[c];
  }

  std::vector<int> m_done;  // how often each chunk was worked
  std::uint64_t m_maxLead = 0;

 private:
  std::mutex m_mutex;
};

std::uint64_t Total(std::uint64_t chunkCount) {
  return chunkCount * 100;
}

PipelineEnd RunPipeline(std::uint64_t chunkCount, BatchLog& log, ProgressMeter& meter,
                        const std::function<bool(std::uint64_t first)>& verdict = {}) {
  const BatchWork work = [&](std::uint64_t first, std::size_t count, const BatchBuffers& buffers) {
    EXPECT_NE(buffers.plain, nullptr);
    EXPECT_NE(buffers.sealed, nullptr);
    EXPECT_GE(count, 1u);
    EXPECT_LE(count, kBatchChunks);
    log.Start(first);
    const bool ok = !verdict || verdict(first);
    if (ok) log.Finish(first, count);
    return ok;
  };
  const RemainingAfter remaining = [chunkCount](std::uint64_t done) {
    EXPECT_LE(done, chunkCount);
    return (chunkCount - done) * 100;
  };
  return RunBatches(chunkCount, work, remaining, Total(chunkCount), meter);
}

TEST(ChunkPipeline, WorksEveryChunkOnceAndTheMeterOnlyRises) {
  for (const std::uint64_t chunks :
       {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{kBatchChunks - 1},
        std::uint64_t{kBatchChunks}, std::uint64_t{kBatchChunks + 1}, std::uint64_t{1000}}) {
    SCOPED_TRACE(chunks);
    BatchLog log(chunks);
    RecordingMeter meter;
    ASSERT_EQ(RunPipeline(chunks, log, meter), PipelineEnd::Done);
    EXPECT_TRUE(std::all_of(log.m_done.begin(), log.m_done.end(), [](int n) { return n == 1; }));
    EXPECT_TRUE(std::is_sorted(meter.m_percents.begin(), meter.m_percents.end()));
    EXPECT_EQ(std::adjacent_find(meter.m_percents.begin(), meter.m_percents.end()),
              meter.m_percents.end())
        << "the meter moves only when the percentage grows";
    EXPECT_EQ(static_cast<std::size_t>(meter.m_looks), meter.m_percents.size())
        << "the cancel flag is looked at once per move of the meter";
    if (chunks > 0) {
      EXPECT_EQ(meter.m_percents.back(), 100);
    }
    // A caller that needs the batches in order never holds more than a few back.
    EXPECT_LE(log.m_maxLead, 8 * kBatchChunks);
  }
}

TEST(ChunkPipeline, AFailedBatchStopsTheRunSoon) {
  constexpr std::uint64_t kChunks = 4000;
  constexpr std::uint64_t kBadFirst = 40 * kBatchChunks;
  BatchLog log(kChunks);
  RecordingMeter meter;
  EXPECT_EQ(
      RunPipeline(kChunks, log, meter, [](std::uint64_t first) { return first != kBadFirst; }),
      PipelineEnd::Failed);
  EXPECT_EQ(log.m_done[kBadFirst], 0);
  // Nothing far past the failed batch was started, and the meter never passed it.
  EXPECT_TRUE(std::all_of(log.m_done.begin() + kBadFirst + 16 * kBatchChunks, log.m_done.end(),
                          [](int n) { return n == 0; }));
  EXPECT_LE(meter.m_percents.empty() ? 0 : meter.m_percents.back(),
            static_cast<int>(kBadFirst * 100 / kChunks) + 1);
}

TEST(ChunkPipeline, CancelStopsTheWorkersAfterTheBatchTheyHold) {
  constexpr std::uint64_t kChunks = 4000;
  BatchLog log(kChunks);
  RecordingMeter meter(30);
  EXPECT_EQ(RunPipeline(kChunks, log, meter), PipelineEnd::Cancelled);
  EXPECT_EQ(meter.m_percents.back(), 30);
  const auto worked = std::count(log.m_done.begin(), log.m_done.end(), 1);
  EXPECT_GE(worked, static_cast<long>(kChunks * 29 / 100));
  EXPECT_LE(worked, static_cast<long>(kChunks * 31 / 100 + 16 * kBatchChunks));
}

TEST(ChunkPipeline, AWorkersFileErrorReachesTheCaller) {
  constexpr std::uint64_t kChunks = 400;
  RecordingMeter meter;
  const BatchWork work = [](std::uint64_t first, std::size_t, const BatchBuffers&) -> bool {
    if (first == 20 * kBatchChunks) throw std::runtime_error("disk full");
    return true;
  };
  const RemainingAfter remaining = [](std::uint64_t done) { return (kChunks - done) * 100; };
  EXPECT_THROW(RunBatches(kChunks, work, remaining, Total(kChunks), meter), std::runtime_error);
}

}  // namespace
}  // namespace quorvane::strong
