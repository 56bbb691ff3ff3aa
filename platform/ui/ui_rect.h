// A rectangle on the screen, in pixels, origin at the top left, +y down.
#pragma once

#include "platform/math/vec.h"

namespace platform {

struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;
  // Edges included, so that a click on a border counts.
  bool contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  constexpr bool operator==(const UiRect&) const = default;
};

}  // namespace platform
