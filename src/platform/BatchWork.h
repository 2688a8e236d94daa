#pragma once

namespace quorvane {

// Lets the scheduler treat the calling thread as CPU-bound batch work: it runs as long as any
// other thread, but waking up it does not push aside the thread that is running. Workers that
// prepare data for a writing thread call it, so that each hand-over does not stop the writer
// until a worker's turn ends. Does nothing where the system has no such policy.
void TreatAsBatchWork() noexcept;

}  // namespace quorvane
