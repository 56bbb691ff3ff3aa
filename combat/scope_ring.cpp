#include "combat/scope_ring.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace sniper {

std::vector<std::uint8_t> scopeRingPixels() {
  constexpr int kSize = kScopeRingSize;
  // The size is a power of two, so a pixel's offset from the centre is exact and its mirror
  // images across both middle lines have the same distance: one quarter is worked out and
  // copied to the other three.
  static_assert((kSize & (kSize - 1)) == 0);
  // Well inside the rim the picture is clear: a distance below this one cannot reach it. Along
  // a row of the quarter the distance only falls towards the middle, so the row ends there.
  constexpr float kClearSquared = 0.93f * 0.93f;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSize * kSize * 4), 0);
  auto put = [&](int x, int y, std::uint8_t alpha) {
    pixels[static_cast<std::size_t>((y * kSize + x) * 4 + 3)] = alpha;
  };
  for (int y = 0; y < kSize / 2; ++y)
    for (int x = 0; x < kSize / 2; ++x) {
      float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
      float dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
      float squared = dx * dx + dy * dy;
      if (squared < kClearSquared) break;
      float a = std::clamp((std::sqrt(squared) - 0.94f) / 0.05f, 0.0f, 1.0f);
      const auto alpha = static_cast<std::uint8_t>(a * 255);
      put(x, y, alpha);
      put(kSize - 1 - x, y, alpha);
      put(x, kSize - 1 - y, alpha);
      put(kSize - 1 - x, kSize - 1 - y, alpha);
    }
  return pixels;
}

}  // namespace sniper
