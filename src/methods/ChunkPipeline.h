#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "format/StrongFormat.h"

namespace quorvane {

class ProgressMeter;

namespace strong {

// Chunks in one batch: one read and one write of the file each, small enough that a worker's
// two buffers stay in its core's cache.
inline constexpr std::size_t kBatchChunks = 4;
inline constexpr std::size_t kBatchPlainBytes = kBatchChunks * kChunkBytes;
inline constexpr std::size_t kBatchSealedBytes = kBatchChunks * kSealedChunkBytes;

// A worker's own buffers: a batch's plaintext, contiguous, and the same chunks sealed.
struct BatchBuffers {
  unsigned char* plain = nullptr;   // kBatchPlainBytes
  unsigned char* sealed = nullptr;  // kBatchSealedBytes
};

// Works on the chunks [first, first + count); false when a chunk does not verify.
using BatchWork =
    std::function<bool(std::uint64_t first, std::size_t count, const BatchBuffers& buffers)>;

// The bytes still to go once the first done chunks are finished, for the percentage.
using RemainingAfter = std::function<std::uint64_t(std::uint64_t done)>;

enum class PipelineEnd { Done, Cancelled, Failed };

// Runs work over chunkCount chunks, batch after batch, on two worker threads that each read,
// seal or open, and write their own batches, so that the cryptography of one batch overlaps the
// reading and writing of the next. No worker runs more than a few batches ahead of the finished
// run the calling thread has seen, so a cancel stops the work soon and a caller that needs the
// batches in order holds only a few back.
//
// The calling thread keeps the block loop's rule: as the finished run of batches grows, the
// meter moves, and the cancel flag is looked at, only when the percentage grows. The meter is
// only ever touched from the calling thread. A cancel or a failed batch stops the workers after
// the batch they hold; an exception from work (a file error) is thrown here once they stopped.
PipelineEnd RunBatches(std::uint64_t chunkCount, const BatchWork& work,
                       const RemainingAfter& remainingAfter, std::uint64_t total,
                       ProgressMeter& meter);

}  // namespace strong
}  // namespace quorvane
