#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "format/StrongFormat.h"

namespace quorvane {

class ProgressMeter;

namespace strong {

// Chunks in one batch: one read and one write of the file each.
inline constexpr std::size_t kBatchChunks = 16;
// The most one batch takes, sealed (the larger form).
inline constexpr std::size_t kBatchBufferBytes = kBatchChunks * kSealedChunkBytes;

// A batch's buffers, kBatchBufferBytes each and aligned for writes around the page cache:
// input is the worker's, for what it reads; output holds what the batch becomes (sealed chunks,
// or the plaintext, contiguous) until it is finished.
struct BatchBuffers {
  unsigned char* input = nullptr;
  unsigned char* output = nullptr;
};

// One stage of the work on the chunks [first, first + count); false when a chunk does not
// verify.
using BatchStage =
    std::function<bool(std::uint64_t first, std::size_t count, const BatchBuffers& buffers)>;
// Makes one worker's prepare stage; called once per worker before the workers start, so what a
// stage keeps (a cipher context) is that worker's own.
using StageMaker = std::function<BatchStage()>;

// The bytes still to go once the first done chunks are finished, for the percentage.
using RemainingAfter = std::function<std::uint64_t(std::uint64_t done)>;

enum class PipelineEnd { Done, Cancelled, Failed };

// Runs chunkCount chunks through two stages, batch after batch. prepare (reading into input,
// sealing or opening into output; one made by makePrepare for each worker) runs on two worker
// threads, on any batch the window allows;
// finish (writing output) runs on the calling thread, batch by batch in order, so the file grows
// from its start and a stream gets its bytes in order. The cryptography of some batches thus
// overlaps the reading and writing of others, and only one thread ever writes.
//
// The calling thread keeps the block loop's rule: after each finished batch, the meter moves,
// and the cancel flag is looked at, only when the percentage grows. The workers run at most a
// few batches ahead of the last finished one, so a cancel stops the work soon. A batch that
// fails either stage ends the run as Failed once every batch before it is finished; an
// exception from either stage (a file error) is thrown here once the workers stopped.
PipelineEnd RunBatches(std::uint64_t chunkCount, const StageMaker& makePrepare,
                       const BatchStage& finish, const RemainingAfter& remainingAfter,
                       std::uint64_t total, ProgressMeter& meter);

}  // namespace strong
}  // namespace quorvane
