/*
 * Routes test settings for new Strong crypts through one process-wide hook object. The two free
 * functions store optional overrides in it under a mutex, and Adjust applies them each time the
 * hook is called. A setting stays in force until it is replaced, and nullopt turns it off.
 */
#include "support/StrongParameters.h"

#include <mutex>

#include "methods/FreshParametersHook.h"

namespace quorvane::test {
namespace {

class Adjustments : public strong::FreshParametersHook {
 public:
  // Each part is overwritten only when its optional is set. With both unset, the parameters pass
  // through unchanged. The lock keeps a concurrent setter from mixing passes and memory from
  // different limits.
  void Adjust(strong::Parameters& parameters) override {
    std::lock_guard lock(m_mutex);
    if (m_limits) {
      parameters.passes = m_limits->passes;
      parameters.memoryKiB = m_limits->memoryKiB;
    }
    if (m_randomness) {
      parameters.salt = m_randomness->first;
      parameters.noncePrefix = m_randomness->second;
    }
  }

  void SetLimits(std::optional<strong::Limits> limits) {
    std::lock_guard lock(m_mutex);
    m_limits = limits;
  }

  void SetRandomness(std::optional<std::pair<strong::Salt, strong::NoncePrefix>> randomness) {
    std::lock_guard lock(m_mutex);
    m_randomness = randomness;
  }

 private:
  std::mutex m_mutex;
  std::optional<strong::Limits> m_limits;
  std::optional<std::pair<strong::Salt, strong::NoncePrefix>> m_randomness;
};

// Installed the first time a test asks for an adjustment, and kept for the rest of the process.
Adjustments& TheAdjustments() {
  // The function-local static installs the hook exactly once, even on concurrent first calls. The
  // object is never deleted, so the pointer given to the hook stays valid for the whole process.
  static Adjustments* const adjustments = [] {
    auto* made = new Adjustments;
    strong::SetFreshParametersHook(made);
    return made;
  }();
  return *adjustments;
}

}  // namespace

void SetNewCryptLimits(std::optional<strong::Limits> limits) {
  TheAdjustments().SetLimits(limits);
}

void SetFixedRandomness(std::optional<std::pair<strong::Salt, strong::NoncePrefix>> randomness) {
  TheAdjustments().SetRandomness(randomness);
}

}  // namespace quorvane::test
