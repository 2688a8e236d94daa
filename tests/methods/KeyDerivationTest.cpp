// The key derivation as a person waits for it: its cost, the line past which it is costly, and
// the watch that moves a meter and takes a cancel.
#include "methods/KeyDerivation.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ProgressMeter.h"

namespace quorvane::strong {
namespace {

Parameters With(std::uint32_t passes, std::uint32_t memoryKiB) {
  Parameters parameters;
  parameters.passes = passes;
  parameters.memoryKiB = memoryKiB;
  return parameters;
}

// Four passes over 1 GiB is the most that is paid without a question, in any mix.
TEST(KeyDerivationCost, CostlyPastFourPassesOverOneGibibyte) {
  const std::uint32_t gib = 1024 * 1024;
  const struct {
    std::uint32_t passes;
    std::uint32_t memoryKiB;
    bool costly;
  } cases[] = {
      {3, 256 * 1024, false},  // what new crypts ask
      {4, gib, false},        {5, gib, true},          {16, gib, true},
      {16, gib / 4, false},   {16, gib / 4 + 1, true}, {1, 8, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsCostly(With(c.passes, c.memoryKiB)), c.costly) << c.passes << " x " << c.memoryKiB;
  }
  const DerivationCost most = CostOf(With(16, gib));
  EXPECT_EQ(most.memoryMiB, 1024u);
  EXPECT_EQ(most.seconds, 28u);
  EXPECT_EQ(CostOf(With(1, 8)).seconds, 1u) << "never said to cost nothing";
}

// A meter that asks for a cancel from its first look on.
class CancellingMeter : public QuietProgressMeter {
 public:
  void SetPercent(int percent) override { percents.push_back(percent); }
  bool IsCancelled() const override { return true; }
  std::vector<int> percents;
};

// A cancel ends the wait at once, whatever the derivation still has to do.
TEST(KeyDerivationWatch, ACancelStopsTheWaitBeforeTheDerivationEnds) {
  CancellingMeter meter;
  const WatchedKey watched = DeriveKeyWatched("pw", With(4, 256 * 1024), meter);
  EXPECT_EQ(watched.end, WatchedKey::End::Cancelled);
  EXPECT_FALSE(watched.key);
  EXPECT_EQ(meter.percents.size(), 1u) << "one look, then no more waiting";
}

// Uncancelled, the watch gives the key the derivation gives, and the meter only rises.
TEST(KeyDerivationWatch, GivesTheKeyOfTheDerivation) {
  class Meter : public QuietProgressMeter {
   public:
    void SetPercent(int percent) override { percents.push_back(percent); }
    std::vector<int> percents;
  } meter;
  const Parameters parameters = With(2, 32 * 1024);
  const WatchedKey watched = DeriveKeyWatched("pw", parameters, meter);
  ASSERT_EQ(watched.end, WatchedKey::End::Derived);
  const std::optional<Key> direct = DeriveKey("pw", parameters);
  ASSERT_TRUE(watched.key && direct);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(watched.key->data()), kKeyBytes),
            std::string(reinterpret_cast<const char*>(direct->data()), kKeyBytes));
  ASSERT_FALSE(meter.percents.empty());
  EXPECT_EQ(meter.percents.back(), 100);
  for (std::size_t i = 1; i < meter.percents.size(); ++i) {
    EXPECT_GE(meter.percents[i], meter.percents[i - 1]);
  }
}

}  // namespace
}  // namespace quorvane::strong
