#include "methods/KeyDerivation.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/ProgressMeter.h"
#include "platform/Secret.h"

namespace quorvane::strong {

namespace {

// Seconds per pass over 1 GiB: measured on the slower machines the program runs on, with the
// time taking the memory included.
constexpr double kSecondsPerGiBPass = 1.75;
// How often the meter moves and is asked for a cancel: the window answers within this time.
constexpr auto kWatchInterval = std::chrono::milliseconds(20);

double GiBPasses(const Parameters& parameters) {
  return static_cast<double>(parameters.passes) * static_cast<double>(parameters.memoryKiB) /
         (1024.0 * 1024.0);
}

// What the derivation's thread and the waiting thread share; the last of the two frees it.
struct Derivation {
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  std::optional<Key> key;
};

}  // namespace

DerivationCost CostOf(const Parameters& parameters) {
  DerivationCost cost;
  cost.memoryMiB = (std::uint64_t{parameters.memoryKiB} + 1023) / 1024;
  const double seconds = GiBPasses(parameters) * kSecondsPerGiBPass;
  cost.seconds = static_cast<std::uint64_t>(std::max(1.0, seconds + 0.999));
  return cost;
}

bool IsCostly(const Parameters& parameters) {
  return std::uint64_t{parameters.passes} * parameters.memoryKiB > std::uint64_t{4} * kMaxMemoryKiB;
}

WatchedKey DeriveKeyWatched(std::string_view password, const Parameters& parameters,
                            ProgressMeter& meter) {
  const auto derivation = std::make_shared<Derivation>();
  std::thread([derivation, secret = SecretBuffer::From(password), parameters]() {
    std::optional<Key> key = DeriveKey(secret.view(), parameters);
    const std::lock_guard lock(derivation->mutex);
    derivation->key = std::move(key);
    derivation->done = true;
    derivation->ended.notify_all();
  }).detach();

  const auto start = std::chrono::steady_clock::now();
  const double expected = std::max(0.05, GiBPasses(parameters) * kSecondsPerGiBPass);
  std::unique_lock lock(derivation->mutex);
  while (!derivation->ended.wait_for(lock, kWatchInterval, [&] { return derivation->done; })) {
    lock.unlock();
    const std::chrono::duration<double> passed = std::chrono::steady_clock::now() - start;
    // Never quite full before it is done.
    meter.SetPercent(std::min(99, static_cast<int>(passed.count() / expected * 100.0)));
    const bool cancelled = meter.IsCancelled();
    lock.lock();
    if (cancelled && !derivation->done) return {WatchedKey::End::Cancelled, std::nullopt};
  }
  lock.unlock();  // the derivation is done: nothing else touches it now
  meter.SetPercent(100);
  if (!derivation->key) return {WatchedKey::End::NoMemory, std::nullopt};
  return {WatchedKey::End::Derived, std::move(derivation->key)};
}

}  // namespace quorvane::strong
