// A waypoint path: the children of the path's object are its waypoints, the first child first.
// Waypoints are read live, so moving or adding children reshapes the path at once.
#pragma once

#include "platform/math/vec.h"
#include "platform/object/component.h"

namespace platform {

class WaypointPath final : public Component {
 public:
  int waypointCount() const;
  // nullptr when the index is out of range.
  Transform* waypoint(int index) const;
  // World position of a waypoint; the path object's own position when out of range.
  Vec3 waypointPosition(int index) const;
  // Metres from the first waypoint to the last along the path.
  float length() const;
};

}  // namespace platform
