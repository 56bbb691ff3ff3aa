// Sums for values read back from the preference store, which may hold any int: a store carried
// over from an old or hand-edited file can sit at the top of the range, and one more win must
// not wrap the player's cash or progress round to a negative number.
#pragma once

#include <limits>

namespace sniper {

// a + b, held at the ends of int instead of overflowing.
constexpr int heldSum(int a, int b) {
  if (b > 0 && a > std::numeric_limits<int>::max() - b) return std::numeric_limits<int>::max();
  if (b < 0 && a < std::numeric_limits<int>::min() - b) return std::numeric_limits<int>::min();
  return a + b;
}

}  // namespace sniper
