// A rectangle on the screen, in pixels, origin at the top left, +y down.
#pragma once

#include "platform/math/vec.h"

namespace platform {

struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;
  // Edges included, so that a click on a border counts; a rectangle with no area holds nothing,
  // or a widget collapsed to a line would still catch clicks along it.
  bool contains(Vec2 p) const {
    return width > 0 && height > 0 && p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  constexpr bool operator==(const UiRect&) const = default;
};

}  // namespace platform
