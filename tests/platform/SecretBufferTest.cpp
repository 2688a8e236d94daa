#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "platform/Secret.h"

namespace quorvane {
namespace {

// Growth never moves the bytes: a full buffer refuses more instead of reallocating, so no copy
// of a secret is ever left behind in freed memory.
TEST(SecretBuffer, NeverReallocates) {
  SecretBuffer secret(16);
  const char* data = secret.data();
  const std::size_t capacity = secret.capacity();
  ASSERT_GE(capacity, 16u);
  for (std::size_t i = 0; i < capacity; ++i) ASSERT_TRUE(secret.push_back('x'));
  EXPECT_FALSE(secret.push_back('y'));
  EXPECT_FALSE(secret.append("y"));
  EXPECT_EQ(secret.size(), capacity);
  secret.clear();
  EXPECT_FALSE(secret.assign(std::string(capacity + 1, 'z')));
  EXPECT_TRUE(secret.empty()) << "a failed assign changes nothing";
  EXPECT_TRUE(secret.assign("hunter2"));
  EXPECT_EQ(secret.data(), data);
  EXPECT_EQ(secret.view(), "hunter2");
}

TEST(SecretBuffer, ClearingOverwritesInPlace) {
  SecretBuffer secret = SecretBuffer::From("hunter2");
  const char* data = secret.data();
  secret.pop_back();
  EXPECT_EQ(secret.view(), "hunter");
  EXPECT_EQ(data[6], '\0');
  secret.resize(2);
  EXPECT_EQ(std::string(data, 6), std::string("hu\0\0\0\0", 6));
  secret.clear();
  EXPECT_EQ(std::string(data, 2), std::string(2, '\0'));
  EXPECT_TRUE(secret.empty());
}

// A move hands over the same pages; the source is left empty and owns nothing.
TEST(SecretBuffer, MovesWithoutCopying) {
  SecretBuffer first = SecretBuffer::From("swordfish");
  const char* data = first.data();
  SecretBuffer second = std::move(first);
  EXPECT_EQ(second.data(), data);
  EXPECT_EQ(second.view(), "swordfish");
  EXPECT_TRUE(first.empty());  // NOLINT(bugprone-use-after-move): the moved-from state is defined
  EXPECT_EQ(first.data(), nullptr);
  EXPECT_FALSE(first.push_back('x'));

  SecretBuffer copy = second.Copy();
  EXPECT_NE(copy.data(), second.data());
  EXPECT_TRUE(copy == second);
  second = std::move(copy);
  EXPECT_EQ(second.view(), "swordfish");
}

// Locked where the limit allows; a buffer still works where it does not.
TEST(SecretBuffer, LockedWhereTheLimitAllows) {
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_MEMLOCK, &saved), 0);
  if (saved.rlim_cur != RLIM_INFINITY && saved.rlim_cur < 64 * 1024) {
    GTEST_SKIP() << "the memory-lock limit is too small here";
  }
  EXPECT_TRUE(SecretBuffer(100).locked());

  rlimit none = saved;
  none.rlim_cur = 0;
  ASSERT_EQ(setrlimit(RLIMIT_MEMLOCK, &none), 0);
  SecretBuffer unlocked(100);
  ASSERT_EQ(setrlimit(RLIMIT_MEMLOCK, &saved), 0);
  if (geteuid() != 0) {
    EXPECT_FALSE(unlocked.locked());  // root locks past any limit
  }
  EXPECT_TRUE(unlocked.assign("still usable"));
  EXPECT_EQ(unlocked.view(), "still usable");
}

}  // namespace
}  // namespace quorvane
