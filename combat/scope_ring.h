// The picture of the scope's ring: black outside a circle that touches the picture's edges,
// clear inside, with a soft rim. Made once, when the window first draws it.
#pragma once

#include <cstdint>
#include <vector>

namespace sniper {

inline constexpr int kScopeRingSize = 256;

// kScopeRingSize x kScopeRingSize RGBA pixels, rows from the top; only alpha is set.
std::vector<std::uint8_t> scopeRingPixels();

}  // namespace sniper
