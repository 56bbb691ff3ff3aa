// Turns a transform about an axis through a point: its position swings round the point and its
// rotation turns with it, as a camera circling a target does.
#pragma once

#include "platform/math/vec.h"
#include "platform/object/game_object.h"

namespace sniper {

// Swings the position round the point by `turn` and gives the rotation turned with it, for a
// caller that may set another rotation instead.
inline platform::Quat swingBy(platform::Transform& t, platform::Vec3 point, platform::Quat turn) {
  // The world rotation does not hang on the position: read before the move, it is the same
  // figure, and the pose the move leaves stale is not worked out an extra time for it.
  platform::Quat rotation = t.rotation();
  t.setPosition(point + turn * (t.position() - point));
  return turn * rotation;
}

inline platform::Quat swingAround(platform::Transform& t, platform::Vec3 point, platform::Vec3 axis,
                                  float degrees) {
  return swingBy(t, point, platform::Quat::angleAxis(degrees, axis));
}

inline void rotateAround(platform::Transform& t, platform::Vec3 point, platform::Vec3 axis,
                         float degrees) {
  t.setRotation(swingAround(t, point, axis, degrees));
}

}  // namespace sniper
