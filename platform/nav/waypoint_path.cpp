/*
 * Measures a path over an object's child transforms, asking them anew on each call and storing
 * nothing itself.
 */
#include "platform/nav/waypoint_path.h"

#include "platform/object/game_object.h"

namespace platform {

int WaypointPath::waypointCount() const { return transform().childCount(); }

Transform* WaypointPath::waypoint(int index) const { return transform().child(index); }

Vec3 WaypointPath::waypointPosition(int index) const {
  Transform* t = waypoint(index);
  return t ? t->position() : transform().position();
}

float WaypointPath::length() const {
  float total = 0;
  // Starts at the second waypoint, so zero or one waypoint gives 0.
  for (int i = 1; i < waypointCount(); ++i)
    total += distance(waypointPosition(i - 1), waypointPosition(i));
  return total;
}

}  // namespace platform
