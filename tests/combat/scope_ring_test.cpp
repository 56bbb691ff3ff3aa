#include "combat/scope_ring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace sniper {
namespace {

// The ring is worked out for a quarter and only near the rim: every pixel is still the one the
// plain formula gives for it, the middle clear and the corners black.
TEST(ScopeRing, EveryPixelIsThePlainFormulasOne) {
  const std::vector<std::uint8_t> pixels = scopeRingPixels();
  constexpr int n = kScopeRingSize;
  ASSERT_EQ(pixels.size(), static_cast<std::size_t>(n * n * 4));
  int differing = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1;
      float dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
      float a = std::clamp((std::sqrt(dx * dx + dy * dy) - 0.94f) / 0.05f, 0.0f, 1.0f);
      const std::size_t at = static_cast<std::size_t>((y * n + x) * 4);
      const bool same = pixels[at] == 0 && pixels[at + 1] == 0 && pixels[at + 2] == 0 &&
                        pixels[at + 3] == static_cast<std::uint8_t>(a * 255);
      if (!same) ++differing;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(pixels[static_cast<std::size_t>(((n / 2) * n + n / 2) * 4 + 3)], 0);
  EXPECT_EQ(pixels[3], 255);
}

}  // namespace
}  // namespace sniper
