/*
 * Checks that a condition that holds lets the code go on, and that a broken one ends the process
 * with file, line, reason and condition.
 */
#include "platform/log/assert.h"

#include <gtest/gtest.h>

namespace {

int checkedHalf(int even) {
  PLATFORM_ASSERT(even % 2 == 0, "halves are taken of even numbers");
  return even / 2;
}

TEST(AssertDeathTest, AKeptInvariantGoesOnAndABrokenOneStopsWithTheReasonAndThePlace) {
  EXPECT_EQ(checkedHalf(8), 4);
  EXPECT_DEATH(checkedHalf(7),
               "assert_test.cpp:[0-9]+: engine invariant broken: halves are taken of even "
               "numbers \\(even % 2 == 0\\)");
}

}  // namespace
