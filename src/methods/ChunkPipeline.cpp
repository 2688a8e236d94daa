#include "methods/ChunkPipeline.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "methods/BlockLoop.h"
#include "platform/BatchWork.h"
#include "platform/ProgressMeter.h"
#include "platform/Writeback.h"

namespace quorvane::strong {

namespace {

constexpr unsigned kWorkers = 2;
// Batches that may be prepared or under way beyond the last finished one: each has its own
// output buffer, so this bounds the memory (with the workers' input buffers, 10 batches, about
// 10 MiB) and how far the work runs past a cancel.
constexpr std::size_t kWindow = 4 * kWorkers;

enum class SlotState { Free, Working, Ready, Failed, Thrown };

struct AlignedDelete {
  void operator()(unsigned char* bytes) const {
    ::operator delete[](bytes, std::align_val_t{kUncachedAlignment});
  }
};
using Buffer = std::unique_ptr<unsigned char[], AlignedDelete>;

// Aligned so that a batch can be written around the page cache.
Buffer NewBuffer() {
  return Buffer(static_cast<unsigned char*>(
      ::operator new[](kBatchBufferBytes, std::align_val_t{kUncachedAlignment})));
}

// A batch's place between a worker and the calling thread.
struct Slot {
  Buffer output = NewBuffer();
  SlotState state = SlotState::Free;
  std::exception_ptr error;
};

// The batches between the workers and the calling thread, under one mutex. Batch n uses slot
// n % kWindow, free again once the calling thread has finished batch n.
class Pipeline {
 public:
  explicit Pipeline(std::uint64_t chunkCount)
      : m_chunkCount(chunkCount),
        m_batchCount((chunkCount + kBatchChunks - 1) / kBatchChunks),
        m_slots(static_cast<std::size_t>(std::min<std::uint64_t>(kWindow, m_batchCount))) {}

  std::uint64_t BatchCount() const { return m_batchCount; }
  std::uint64_t FirstChunk(std::uint64_t batch) const { return batch * kBatchChunks; }
  std::size_t ChunkCount(std::uint64_t batch) const {
    return static_cast<std::size_t>(std::min<std::uint64_t>(m_chunkCount, FirstChunk(batch + 1)) -
                                    FirstChunk(batch));
  }
  std::uint64_t ChunksBefore(std::uint64_t batch) const {
    return std::min<std::uint64_t>(m_chunkCount, FirstChunk(batch));
  }
  std::size_t WorkerCount() const {
    return static_cast<std::size_t>(std::min<std::uint64_t>(kWorkers, m_batchCount));
  }

  // A worker's loop: prepares the next batch the window allows until there is none, a batch
  // failed, or the run stopped.
  void Work(const BatchStage& prepare) {
    const Buffer input = NewBuffer();
    std::unique_lock lock(m_mutex);
    for (;;) {
      m_workersWake.wait(lock, [this] {
        return m_stop || m_next >= m_batchCount || m_next < m_finished + m_slots.size();
      });
      if (m_stop || m_next >= m_batchCount) return;
      const std::uint64_t batch = m_next++;
      Slot& slot = SlotOf(batch);
      slot.state = SlotState::Working;
      lock.unlock();
      SlotState outcome = SlotState::Ready;
      std::exception_ptr error;
      try {
        if (!prepare(FirstChunk(batch), ChunkCount(batch), {input.get(), slot.output.get()})) {
          outcome = SlotState::Failed;
        }
      } catch (...) {
        error = std::current_exception();
        outcome = SlotState::Thrown;
      }
      lock.lock();
      slot.state = outcome;
      slot.error = error;
      // Nothing after a failed batch is needed.
      if (outcome != SlotState::Ready) m_stop = true;
      if (batch == m_finished) m_callerWake.notify_one();
    }
  }

  // Waits until the batch after the last finished one is prepared or has failed.
  Slot& WaitForNext() {
    std::unique_lock lock(m_mutex);
    Slot& slot = SlotOf(m_finished);
    m_callerWake.wait(lock, [&slot] {
      return slot.state != SlotState::Free && slot.state != SlotState::Working;
    });
    return slot;
  }

  // The calling thread has finished the batch: its slot takes a new one.
  void Release(Slot& slot) {
    const std::lock_guard lock(m_mutex);
    slot.state = SlotState::Free;
    slot.error = nullptr;
    ++m_finished;
    m_workersWake.notify_all();
  }

  void Stop() {
    const std::lock_guard lock(m_mutex);
    m_stop = true;
    m_workersWake.notify_all();
  }

 private:
  Slot& SlotOf(std::uint64_t batch) { return m_slots[batch % m_slots.size()]; }

  const std::uint64_t m_chunkCount;
  const std::uint64_t m_batchCount;
  std::vector<Slot> m_slots;
  std::mutex m_mutex;
  std::condition_variable m_workersWake;
  std::condition_variable m_callerWake;
  std::uint64_t m_next = 0;      // the next batch to prepare
  std::uint64_t m_finished = 0;  // batches [0, m_finished) are written
  bool m_stop = false;
};

// Stops the workers on every way out of the run, an exception included, before they are
// joined.
class StopOnExit {
 public:
  explicit StopOnExit(Pipeline& pipeline) : m_pipeline(pipeline) {}
  ~StopOnExit() { m_pipeline.Stop(); }
  StopOnExit(const StopOnExit&) = delete;
  StopOnExit& operator=(const StopOnExit&) = delete;

 private:
  Pipeline& m_pipeline;
};

}  // namespace

PipelineEnd RunBatches(std::uint64_t chunkCount, const StageMaker& makePrepare,
                       const BatchStage& finish, const RemainingAfter& remainingAfter,
                       std::uint64_t total, ProgressMeter& meter) {
  Pipeline pipeline(chunkCount);
  std::vector<BatchStage> stages;
  for (std::size_t i = 0; i < pipeline.WorkerCount(); ++i) stages.push_back(makePrepare());
  std::vector<std::jthread> workers;
  const StopOnExit stopOnExit(pipeline);  // destroyed, so the workers stop, before the join
  for (const BatchStage& prepare : stages) {
    workers.emplace_back([&pipeline, &prepare] {
      // Each finished batch wakes a worker; as batch work it does not preempt the calling
      // thread, which goes on to write the next batch (measured: a fifth of a decryption's time
      // went to the writer waiting for its core after each hand-over).
      TreatAsBatchWork();
      pipeline.Work(prepare);
    });
  }

  int lastPercent = 0;
  for (std::uint64_t batch = 0; batch < pipeline.BatchCount(); ++batch) {
    Slot& slot = pipeline.WaitForNext();
    if (slot.state == SlotState::Thrown) std::rethrow_exception(slot.error);
    if (slot.state == SlotState::Failed) return PipelineEnd::Failed;
    if (!finish(pipeline.FirstChunk(batch), pipeline.ChunkCount(batch),
                {nullptr, slot.output.get()})) {
      return PipelineEnd::Failed;
    }
    pipeline.Release(slot);

    const int percent =
        total == 0 ? 100
                   : detail::PercentDone(remainingAfter(pipeline.ChunksBefore(batch + 1)), total);
    if (percent > lastPercent) {
      meter.SetPercent(percent);
      if (meter.IsCancelled()) return PipelineEnd::Cancelled;
      lastPercent = percent;
    }
  }
  return PipelineEnd::Done;
}

}  // namespace quorvane::strong
