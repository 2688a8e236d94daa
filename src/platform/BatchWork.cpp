#include "platform/BatchWork.h"

#include <pthread.h>
#include <sched.h>

namespace quorvane {

void TreatAsBatchWork() noexcept {
#ifdef SCHED_BATCH
  // Any user may choose it for their own threads; were it refused, the thread only runs as it
  // did.
  const sched_param normal{};
  (void)pthread_setschedparam(pthread_self(), SCHED_BATCH, &normal);
#endif
}

}  // namespace quorvane
