#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "methods/StrongCrypto.h"

namespace quorvane {
class ProgressMeter;
}

// The key derivation as a person waits for it: on a thread of its own, under a meter that moves
// and can be cancelled, with its cost known before it starts.
namespace quorvane::strong {

// Roughly what one derivation under these parameters costs: its memory and, on a machine like
// those the program runs on, its time (rounded up to whole seconds).
struct DerivationCost {
  std::uint64_t seconds = 0;
  std::uint64_t memoryMiB = 0;
};
DerivationCost CostOf(const Parameters& parameters);

// True when the parameters ask for more work than four passes over 1 GiB, in any mix of passes
// and memory: four times what a new crypt asks at most once memory is raised to the bound.
// Such a crypt costs its time and memory for every password tried.
bool IsCostly(const Parameters& parameters);

// How a watched derivation ended.
struct WatchedKey {
  enum class End { Derived, Cancelled, NoMemory };
  End end = End::Cancelled;
  std::optional<Key> key;  // Derived only
};

// Derives the key on a thread of its own while the calling thread moves the meter (already
// begun) by the time passed against the time expected, and asks it for a cancel, every few
// hundredths of a second. On a cancel the calling thread stops waiting at once: the derivation
// runs on alone and frees its memory when it ends. The password is copied for the thread.
WatchedKey DeriveKeyWatched(std::string_view password, const Parameters& parameters,
                            ProgressMeter& meter);

}  // namespace quorvane::strong
