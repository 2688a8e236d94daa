#include "methods/ChunkPipeline.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "methods/BlockLoop.h"
#include "platform/ProgressMeter.h"

namespace quorvane::strong {

namespace {

constexpr unsigned kWorkers = 2;
// Batches that may be under way or finished beyond those the watching thread has seen: this
// bounds both how far the work runs past a cancel and how much an in-order caller holds back.
constexpr std::uint64_t kWindow = 4 * kWorkers;

// One worker's buffers, allocated once for the run.
class WorkerBuffers {
 public:
  WorkerBuffers()
      : m_plain(std::make_unique_for_overwrite<unsigned char[]>(kBatchPlainBytes)),
        m_sealed(std::make_unique_for_overwrite<unsigned char[]>(kBatchSealedBytes)) {}
  BatchBuffers View() const { return {m_plain.get(), m_sealed.get()}; }

 private:
  std::unique_ptr<unsigned char[]> m_plain;
  std::unique_ptr<unsigned char[]> m_sealed;
};

// The state the workers and the watching thread share, under one mutex.
class Pipeline {
 public:
  Pipeline(std::uint64_t chunkCount, const BatchWork& work)
      : m_chunkCount(chunkCount),
        m_batchCount((chunkCount + kBatchChunks - 1) / kBatchChunks),
        m_work(work) {}

  std::uint64_t BatchCount() const { return m_batchCount; }
  std::uint64_t ChunksIn(std::uint64_t batches) const {
    return std::min<std::uint64_t>(m_chunkCount, batches * kBatchChunks);
  }

  // A worker's loop: takes the next batch the window allows until there is none or a stop.
  void Work() {
    const WorkerBuffers buffers;
    std::unique_lock lock(m_mutex);
    for (;;) {
      m_workersWake.wait(
          lock, [this] { return m_stop || m_next >= m_batchCount || m_next < m_seen + kWindow; });
      if (m_stop || m_next >= m_batchCount) return;
      const std::uint64_t batch = m_next++;
      lock.unlock();
      bool ok = false;
      std::exception_ptr error;
      try {
        const std::uint64_t first = batch * kBatchChunks;
        ok = m_work(first, static_cast<std::size_t>(ChunksIn(batch + 1) - first), buffers.View());
      } catch (...) {
        error = std::current_exception();
      }
      lock.lock();
      if (error || !ok) {
        if (error && !m_error) m_error = error;
        m_failed = m_failed || !error;
        m_stop = true;
        m_watcherWake.notify_one();
        m_workersWake.notify_all();
        return;
      }
      m_done[batch % kWindow] = true;
      const std::uint64_t finished = m_finished;
      while (m_finished < m_next && m_done[m_finished % kWindow]) {
        m_done[m_finished % kWindow] = false;
        ++m_finished;
      }
      // The other worker waits only on the window, which moves when the watcher takes this.
      if (m_finished != finished) m_watcherWake.notify_one();
    }
  }

  // Waits until the finished run of batches grows past what the watcher has seen, or the run
  // stops; the finished count, now seen, or nullopt once the run stopped early.
  std::optional<std::uint64_t> WaitForMore() {
    std::unique_lock lock(m_mutex);
    m_watcherWake.wait(lock, [this] { return m_stop || m_finished > m_seen; });
    if (m_stop) return std::nullopt;
    m_seen = m_finished;
    m_workersWake.notify_all();
    return m_seen;
  }

  void Stop() {
    const std::lock_guard lock(m_mutex);
    m_stop = true;
    m_workersWake.notify_all();
  }

  // After the workers have ended: a worker's exception, else whether a batch failed.
  bool Failed() const {
    if (m_error) std::rethrow_exception(m_error);
    return m_failed;
  }

 private:
  const std::uint64_t m_chunkCount;
  const std::uint64_t m_batchCount;
  const BatchWork& m_work;
  std::mutex m_mutex;
  std::condition_variable m_workersWake;
  std::condition_variable m_watcherWake;
  std::uint64_t m_next = 0;      // the next batch to hand out
  std::uint64_t m_finished = 0;  // batches [0, m_finished) are all done
  std::uint64_t m_seen = 0;      // the finished count the watcher last took
  std::array<bool, kWindow> m_done{};
  bool m_stop = false;
  bool m_failed = false;
  std::exception_ptr m_error;
};

}  // namespace

PipelineEnd RunBatches(std::uint64_t chunkCount, const BatchWork& work,
                       const RemainingAfter& remainingAfter, std::uint64_t total,
                       ProgressMeter& meter) {
  Pipeline pipeline(chunkCount, work);
  bool cancelled = false;
  {
    std::vector<std::jthread> workers;
    const auto count =
        static_cast<unsigned>(std::min<std::uint64_t>(kWorkers, pipeline.BatchCount()));
    // Stops the workers on every way out, an exception from the meter included, before they
    // are joined.
    struct StopOnExit {
      Pipeline& pipeline;
      ~StopOnExit() { pipeline.Stop(); }
    } stopOnExit{pipeline};
    for (unsigned i = 0; i < count; ++i) workers.emplace_back([&pipeline] { pipeline.Work(); });

    int lastPercent = 0;
    std::uint64_t seen = 0;
    while (seen < pipeline.BatchCount()) {
      const std::optional<std::uint64_t> finished = pipeline.WaitForMore();
      if (!finished) break;
      seen = *finished;
      const int percent =
          total == 0 ? 100 : detail::PercentDone(remainingAfter(pipeline.ChunksIn(seen)), total);
      if (percent > lastPercent) {
        meter.SetPercent(percent);
        if (meter.IsCancelled()) {
          cancelled = true;
          break;
        }
        lastPercent = percent;
      }
    }
  }  // the workers stop after the batch they hold, and are joined
  if (pipeline.Failed()) return PipelineEnd::Failed;
  return cancelled ? PipelineEnd::Cancelled : PipelineEnd::Done;
}

}  // namespace quorvane::strong
