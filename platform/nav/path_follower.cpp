/*
 * Each frame turns speed and scaled time into a distance budget and spends it along the waypoints,
 * then sets the position once and, if asked, the rotation. The waypoint index and the end flag
 * carry progress between frames.
 */
#include "platform/nav/path_follower.h"

#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/physics/physics_world.h"

namespace platform {

void PathFollower::setPath(WaypointPath* path) {
  path_ = path;
  // This also clears a stop, so a halted follower sets off on the new path.
  restart();
}

void PathFollower::restart() {
  index_ = 0;
  reachedEnd_ = false;
  stopped_ = false;
}

void PathFollower::onEnable() { engine().module<PhysicsWorld>().addMover(gameObject()); }

void PathFollower::onDisable() {
  if (PhysicsWorld* w = engine().findModule<PhysicsWorld>()) w->removeMover(gameObject());
}

void PathFollower::onUpdate() {
  if (stopped_ || reachedEnd_ || !path_) return;
  advance(speed_ * static_cast<float>(engine().time().deltaTime));
}

void PathFollower::advance(float budget) {
  const WaypointPath& path = *path_;
  const int count = path.waypointCount();
  if (count == 0 || budget <= 0) return;
  Transform& t = transform();
  const Vec3 from = t.position();
  Vec3 pos = from;
  // A looping path whose waypoints sit on one spot would spin here forever without the bound.
  for (int visited = 0; visited <= count; ++visited) {
    // Keeps the index valid if the path now has fewer waypoints than before.
    if (index_ >= count) index_ = count - 1;
    Vec3 target = path.waypointPosition(index_);
    float gap = distance(pos, target);
    if (gap > budget) {
      pos = moveTowards(pos, target, budget);
      break;
    }
    pos = target;
    // What is left goes into the next leg: with a budget of 5 and a gap of 3, it walks 2 m past
    // the corner.
    budget -= gap;
    if (index_ + 1 < count) {
      ++index_;
    } else if (loop_) {
      index_ = 0;
    } else {
      // Stays set until restart(); neither resume() nor turning on looping clears it.
      reachedEnd_ = true;
      break;
    }
  }
  t.setPosition(pos);
  Vec3 heading{pos.x - from.x, 0, pos.z - from.z};
  if (lookAlongPath_ && lengthSquared(heading) > 1e-10f) face(t, heading);
}

void PathFollower::face(Transform& t, Vec3 heading) {
  if (!headingKnown_ || !sameBits(heading, heading_)) {
    heading_ = heading;
    facing_ = Quat::lookRotation(heading);
    headingKnown_ = true;
  }
  t.setRotation(facing_, faced_);
}

}  // namespace platform
