// Moves its own object along a waypoint path at a steady speed, in the frame step (onUpdate,
// scaled time), so it freezes with the time scale and while the component is disabled.
//
// It heads for one waypoint at a time, starting with the first; at the last one it either goes
// back to the first (loop) or stops with reachedEnd set. stop() halts it where it is until
// resume() or a new path. For the contact rules of the physics world its object moves, so its
// colliders meet triggers on the way.
#pragma once

#include "platform/math/vec.h"
#include "platform/nav/waypoint_path.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/object/ref.h"

namespace platform {

class Registry;
void registerNavComponents(Registry& reg);

class PathFollower final : public Component {
 public:
  friend void registerNavComponents(Registry& reg);
  // Assigning a path (or the same one again) starts over from its first waypoint.
  void setPath(WaypointPath* path);
  WaypointPath* path() const { return path_.get(); }
  // Metres per second of scaled time.
  float speed() const { return speed_; }
  void setSpeed(float speed) { speed_ = speed < 0 ? 0 : speed; }
  bool loop() const { return loop_; }
  void setLoop(bool loop) { loop_ = loop; }
  // Turns the object to face where it goes (about the vertical axis only).
  bool lookAlongPath() const { return lookAlongPath_; }
  void setLookAlongPath(bool on) { lookAlongPath_ = on; }

  void stop() { stopped_ = true; }
  void resume() { stopped_ = false; }
  bool isStopped() const { return stopped_; }
  // Heads for the first waypoint again.
  void restart();
  // The waypoint it is heading for (the last one once it reached the end).
  int currentWaypoint() const { return index_; }
  bool reachedEnd() const { return reachedEnd_; }

 protected:
  void onEnable() override;
  void onDisable() override;
  void onUpdate() override;

 private:
  void advance(float budget);
  void face(Transform& t, Vec3 heading);

  Ref<WaypointPath> path_;
  float speed_ = 2;
  bool loop_ = false;
  bool lookAlongPath_ = false;
  bool stopped_ = false;
  bool reachedEnd_ = false;
  int index_ = 0;
  // A steady walk along a straight leg heads the same way to the bit frame after frame: the
  // rotation facing it is kept with the heading it was worked out from.
  Vec3 heading_;
  Quat facing_;
  bool headingKnown_ = false;
  KeptRotation faced_;
};

}  // namespace platform
