/*
 * Checks a seeded generator: its raw 64-bit sequence, its integer ranges and its float ranges.
 * Every test builds its own Random from a fixed seed, so each run sees the same draws and the
 * statistical limits cannot fail by chance from one run to the next. Both next() and the integer
 * range() are compared with fixed results, so a change in how raw draws are mapped to a range
 * fails here even when next() is intact.
 */
#include "platform/random/random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

namespace platform {
namespace {

TEST(RandomTest, IntRangeExcludesMaxAndReachesEveryValue) {
  Random random(7);
  constexpr int kDraws = 30000;
  std::array<int, 3> counts{};
  for (int i = 0; i < kDraws; ++i) {
    int v = random.range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    ++counts[static_cast<std::size_t>(v)];
  }
  for (int count : counts) {
    // The expected count is 30000 / 3 = 10000 per value, and anything from 9001 to 10999 passes.
    EXPECT_GT(count, kDraws / 3 * 9 / 10);
    EXPECT_LT(count, kDraws / 3 * 11 / 10);
  }
}

TEST(RandomTest, IntRangeEdges) {
  Random random(1);
  EXPECT_EQ(random.range(5, 5), 5);
  // An empty or reversed integer range yields its first argument.
  EXPECT_EQ(random.range(5, 1), 5);
  EXPECT_EQ(random.range(-4, -3), -4);
  bool sawLow = false;
  bool sawHigh = false;
  for (int i = 0; i < 1000; ++i) {
    int v = random.range(-3, -1);
    ASSERT_TRUE(v == -3 || v == -2) << v;
    sawLow |= v == -3;
    sawHigh |= v == -2;
    // The width of this range is 2^32 - 1, which does not fit in an int, so computing it in signed
    // arithmetic would overflow.
    int wide = random.range(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
  }
  EXPECT_TRUE(sawLow && sawHigh);
}

TEST(RandomTest, TheSameSeedRepeatsTheSequence) {
  Random a(12345);
  Random b(12345);
  Random c(12346);
  std::vector<uint64_t> first;
  int same = 0;
  for (int i = 0; i < 100; ++i) {
    uint64_t v = a.next();
    first.push_back(v);
    EXPECT_EQ(v, b.next());
    // Neighbouring seeds must give unrelated sequences; at most one coincidence in 100 positions
    // is accepted.
    same += v == c.next();
  }
  EXPECT_LT(same, 2);
  a.seed(12345);
  for (uint64_t v : first) EXPECT_EQ(a.next(), v);
}

// The sequence is part of the game (levels may be generated from a seed): it must not change
// between machines, compilers or releases.
TEST(RandomTest, TheSequenceIsFixed) {
  Random random(42);
  // xoshiro256** over splitmix64(42), as computed by an independent implementation.
  const uint64_t expected[] = {0x15780b2e0c2ec716ull, 0x6104d9866d113a7eull, 0xae17533239e499a1ull,
                               0xecb8ad4703b360a1ull};
  for (uint64_t v : expected) EXPECT_EQ(random.next(), v);
  random.seed(42);
  // Braced initialisers are evaluated left to right, so the draws keep their order; function
  // arguments would not guarantee that.
  const int ints[] = {random.range(0, 100), random.range(0, 100), random.range(0, 100)};
  EXPECT_EQ(ints[0], 8);
  EXPECT_EQ(ints[1], 37);
  EXPECT_EQ(ints[2], 68);
}

TEST(RandomTest, FloatsStayInTheirBounds) {
  Random random(99);
  float lowest = 1;
  float highest = 0;
  for (int i = 0; i < 100000; ++i) {
    float v = random.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    float r = random.range(2.5f, 7.25f);
    ASSERT_GE(r, 2.5f);
    ASSERT_LE(r, 7.25f);
    // Unlike the integer overload, reversed float bounds still span the interval between them.
    float reversed = random.range(3.0f, -1.0f);
    ASSERT_GE(reversed, -1.0f);
    ASSERT_LE(reversed, 3.0f);
    // The upper bound is the next float after 1, so rounding has no room to overshoot.
    float tiny = random.range(1.0f, 1.0000001f);
    ASSERT_GE(tiny, 1.0f);
    ASSERT_LE(tiny, 1.0000001f);
  }
  EXPECT_LT(lowest, 0.001f);
  EXPECT_GT(highest, 0.999f);
  EXPECT_EQ(random.range(4.0f, 4.0f), 4.0f);
}

}  // namespace
}  // namespace platform
