#include <gtest/gtest.h>

#include "methods/StrongCrypto.h"
#include "support/StrongParameters.h"

namespace quorvane::strong {
namespace {

// What the programs give a new crypt, with no test adjustment installed or after one is undone:
// the MODERATE limits and a salt and nonce prefix of their own each time.
TEST(StrongFreshParameters, NewCryptsGetModerateLimitsAndFreshRandomnessOnceTestsLetGo) {
  Salt salt{};
  NoncePrefix prefix{};
  salt.fill(7);
  prefix.fill(9);
  test::SetNewCryptLimits(Limits{1, 8});
  test::SetFixedRandomness(std::make_pair(salt, prefix));
  const Parameters adjusted = FreshParameters();
  EXPECT_EQ(adjusted.passes, 1u);
  EXPECT_EQ(adjusted.memoryKiB, 8u);
  EXPECT_EQ(adjusted.salt, salt);
  EXPECT_EQ(adjusted.noncePrefix, prefix);

  test::SetNewCryptLimits(std::nullopt);
  test::SetFixedRandomness(std::nullopt);
  const Parameters first = FreshParameters();
  const Parameters second = FreshParameters();
  EXPECT_EQ(first.passes, kModerateLimits.passes);
  EXPECT_EQ(first.memoryKiB, kModerateLimits.memoryKiB);
  EXPECT_NE(first.salt, salt);
  EXPECT_NE(first.salt, second.salt);
  EXPECT_NE(first.noncePrefix, second.noncePrefix);
}

}  // namespace
}  // namespace quorvane::strong
