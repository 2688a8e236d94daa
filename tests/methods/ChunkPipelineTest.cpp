#include "methods/ChunkPipeline.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/ProgressMeter.h"
#include "platform/Writeback.h"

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

// A run whose prepare stage stamps each batch's output with its first chunk and count, and
// whose finish stage checks the stamp (another batch's output would show) and records the
// order; failAt makes one stage refuse one batch. Each prepare stage checks that one thread
// alone calls it.
class StagedRun {
 public:
  enum class FailIn { Neither, Prepare, Finish };

  StagedRun(std::uint64_t chunkCount, FailIn failIn = FailIn::Neither, std::uint64_t failAt = 0)
      : m_chunkCount(chunkCount), m_failIn(failIn), m_failAt(failAt) {}

  PipelineEnd Run(ProgressMeter& meter) {
    const StageMaker makePrepare = [this]() -> BatchStage {
      ++m_stagesMade;
      return [this, owner = std::thread::id{}](std::uint64_t first, std::size_t count,
                                               const BatchBuffers& buffers) mutable {
        if (owner == std::thread::id{}) owner = std::this_thread::get_id();
        EXPECT_EQ(owner, std::this_thread::get_id()) << "two workers share a prepare stage";
        EXPECT_EQ(sched_getscheduler(0), SCHED_BATCH) << "a waking worker may preempt the writer";
        return Prepare(first, count, buffers);
      };
    };
    const int callerPolicy = sched_getscheduler(0);
    const BatchStage finish = [this, callerPolicy](std::uint64_t first, std::size_t count,
                                                   const BatchBuffers& buffers) {
      std::uint64_t stampedFirst = 0;
      std::size_t stampedCount = 0;
      std::memcpy(&stampedFirst, buffers.output, sizeof stampedFirst);
      std::memcpy(&stampedCount, buffers.output + kBatchBufferBytes - sizeof stampedCount,
                  sizeof stampedCount);
      EXPECT_EQ(stampedFirst, first) << "a batch was finished with another batch's buffers";
      EXPECT_EQ(stampedCount, count);
      EXPECT_EQ(sched_getscheduler(0), callerPolicy) << "the calling thread's policy changed";
      if (m_failIn == FailIn::Finish && first == m_failAt) return false;
      m_finished.push_back(first);
      m_finishedChunks += count;
      return true;
    };
    const RemainingAfter remaining = [this](std::uint64_t done) {
      EXPECT_LE(done, m_chunkCount);
      return (m_chunkCount - done) * 100;
    };
    return RunBatches(m_chunkCount, makePrepare, finish, remaining, m_chunkCount * 100, meter);
  }

  // The batches finished, in order from the start, with nothing skipped.
  bool FinishedInOrder() const {
    for (std::size_t i = 0; i < m_finished.size(); ++i) {
      if (m_finished[i] != i * kBatchChunks) return false;
    }
    return true;
  }
  // The bytes the workers went past the last finished batch: the end of the last batch started.
  std::uint64_t BytesPreparedAhead() const {
    if (m_prepared.empty()) return 0;
    const std::uint64_t end =
        *std::max_element(m_prepared.begin(), m_prepared.end()) + kBatchChunks;
    return (end - m_finishedChunks) * kChunkBytes;
  }

  std::vector<std::uint64_t> m_finished;
  std::uint64_t m_finishedChunks = 0;
  int m_stagesMade = 0;

 private:
  bool Prepare(std::uint64_t first, std::size_t count, const BatchBuffers& buffers) {
    EXPECT_GE(count, 1u);
    EXPECT_LE(count, kBatchChunks);
    // Aligned, so that a batch can be written around the page cache.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffers.input) % kUncachedAlignment, 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffers.output) % kUncachedAlignment, 0u);
    {
      const std::lock_guard lock(m_mutex);
      m_prepared.push_back(first);
    }
    // The whole of both buffers is the batch's own while it is prepared.
    std::memset(buffers.input, 0xA5, kBatchBufferBytes);
    std::memset(buffers.output, 0, kBatchBufferBytes);
    std::memcpy(buffers.output, &first, sizeof first);
    std::memcpy(buffers.output + kBatchBufferBytes - sizeof count, &count, sizeof count);
    return !(m_failIn == FailIn::Prepare && first == m_failAt);
  }

  std::uint64_t m_chunkCount;
  FailIn m_failIn;
  std::uint64_t m_failAt;
  std::mutex m_mutex;
  std::vector<std::uint64_t> m_prepared;
};

TEST(ChunkPipeline, FinishesEveryBatchOnceInOrderAndTheMeterOnlyRises) {
  for (const std::uint64_t chunks :
       {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{kBatchChunks - 1},
        std::uint64_t{kBatchChunks}, std::uint64_t{kBatchChunks + 1}, std::uint64_t{5000}}) {
    SCOPED_TRACE(chunks);
    StagedRun run(chunks);
    RecordingMeter meter;
    ASSERT_EQ(run.Run(meter), PipelineEnd::Done);
    EXPECT_EQ(run.m_finishedChunks, chunks);
    EXPECT_TRUE(run.FinishedInOrder());
    EXPECT_TRUE(std::is_sorted(meter.m_percents.begin(), meter.m_percents.end()));
    EXPECT_EQ(std::adjacent_find(meter.m_percents.begin(), meter.m_percents.end()),
              meter.m_percents.end())
        << "the meter moves only when the percentage grows";
    EXPECT_EQ(static_cast<std::size_t>(meter.m_looks), meter.m_percents.size())
        << "the cancel flag is looked at once per move of the meter";
    if (chunks > 0) {
      EXPECT_EQ(meter.m_percents.back(), 100);
    }
    EXPECT_EQ(run.m_stagesMade, chunks == 0              ? 0
                                : chunks <= kBatchChunks ? 1
                                                         : 2)
        << "one prepare stage for each worker";
  }
}

// How far the workers may run past the last finished batch: what a cancel or a failure costs.
constexpr std::uint64_t kMaxBytesAhead = std::uint64_t{8} << 20;

// A batch that fails either stage: every batch before it is finished, none after it, and the
// workers stop soon after.
TEST(ChunkPipeline, AFailedBatchEndsTheRunWhereItStands) {
  constexpr std::uint64_t kChunks = 4000;
  constexpr std::uint64_t kBad = 40 * kBatchChunks;
  for (const auto failIn : {StagedRun::FailIn::Prepare, StagedRun::FailIn::Finish}) {
    SCOPED_TRACE(static_cast<int>(failIn));
    StagedRun run(kChunks, failIn, kBad);
    RecordingMeter meter;
    EXPECT_EQ(run.Run(meter), PipelineEnd::Failed);
    EXPECT_EQ(run.m_finishedChunks, kBad);
    EXPECT_TRUE(run.FinishedInOrder());
    EXPECT_LE(run.BytesPreparedAhead(), kMaxBytesAhead);
  }
}

TEST(ChunkPipeline, CancelStopsTheWorkSoon) {
  constexpr std::uint64_t kChunks = 4000;
  StagedRun run(kChunks);
  RecordingMeter meter(30);
  EXPECT_EQ(run.Run(meter), PipelineEnd::Cancelled);
  EXPECT_EQ(meter.m_percents.back(), 30);
  // The run ends with the batch that took the meter to 30, and the work with it.
  const auto percentAfter = [](std::uint64_t done) {
    return 100 - static_cast<int>((kChunks - done) * 100 / kChunks);
  };
  EXPECT_EQ(percentAfter(run.m_finishedChunks), 30);
  EXPECT_LT(percentAfter(run.m_finishedChunks - kBatchChunks), 30);
  EXPECT_LE(run.BytesPreparedAhead(), kMaxBytesAhead);
}

TEST(ChunkPipeline, AnErrorInEitherStageOrMakingOneReachesTheCaller) {
  constexpr std::uint64_t kChunks = 400;
  constexpr std::uint64_t kBad = 20 * kBatchChunks;
  const RemainingAfter remaining = [](std::uint64_t done) { return (kChunks - done) * 100; };
  const BatchStage fine = [](std::uint64_t, std::size_t, const BatchBuffers&) { return true; };
  const BatchStage throwing = [](std::uint64_t first, std::size_t, const BatchBuffers&) -> bool {
    if (first == kBad) throw std::runtime_error("disk full");
    return true;
  };
  const auto maker = [](const BatchStage& stage) { return [stage] { return stage; }; };
  const StageMaker failingMaker = []() -> BatchStage { throw std::bad_alloc(); };
  RecordingMeter meter;
  EXPECT_THROW(RunBatches(kChunks, maker(throwing), fine, remaining, kChunks * 100, meter),
               std::runtime_error);
  EXPECT_THROW(RunBatches(kChunks, maker(fine), throwing, remaining, kChunks * 100, meter),
               std::runtime_error);
  EXPECT_THROW(RunBatches(kChunks, failingMaker, fine, remaining, kChunks * 100, meter),
               std::bad_alloc);
}

}  // namespace
}  // namespace quorvane::strong
