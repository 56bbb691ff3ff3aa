// A walking agent: heads for its destination in a straight line across the horizontal plane at
// its own height, sliding along solid colliders that stand in the way (and stepping around one
// it meets head on). It moves in the frame step (onUpdate, scaled time), so it freezes with the
// time scale and while disabled.
//
// The agent's body for obstacles is an upright capsule of `radius` from `stepHeight` above its
// position to `height`: what is lower than the step height (floors, kerbs) does not stop it.
// Distances are horizontal. For the contact rules of the physics world its object moves.
#pragma once

#include "platform/math/vec.h"
#include "platform/object/component.h"

namespace platform {

class Registry;
void registerNavComponents(Registry& reg);

class NavAgent final : public Component {
 public:
  friend void registerNavComponents(Registry& reg);
  // Metres per second; 3.5 by default.
  float speed() const { return speed_; }
  void setSpeed(float speed) { speed_ = speed < 0 ? 0 : speed; }
  // Degrees per second it turns towards where it walks; 0 keeps the rotation.
  float angularSpeed() const { return angularSpeed_; }
  void setAngularSpeed(float degrees) { angularSpeed_ = degrees < 0 ? 0 : degrees; }
  // It stops this far short of the destination.
  float stoppingDistance() const { return stoppingDistance_; }
  void setStoppingDistance(float d) { stoppingDistance_ = d < 0 ? 0 : d; }
  float radius() const { return radius_; }
  void setRadius(float r) { radius_ = r > 0.01f ? r : 0.01f; }
  float height() const { return height_; }
  void setHeight(float h) { height_ = h; }
  float stepHeight() const { return stepHeight_; }
  void setStepHeight(float h) { stepHeight_ = h; }

  // Returns false (and changes nothing) for a position that is not finite.
  bool setDestination(Vec3 target);
  Vec3 destination() const { return destination_; }
  bool hasPath() const { return hasPath_; }
  void resetPath();
  bool isStopped() const { return isStopped_; }
  void setStopped(bool stopped) { isStopped_ = stopped; }
  // Horizontal metres to the destination; 0 without a path.
  float remainingDistance() const;
  // It has a path and stands within the stopping distance of its end.
  bool reached() const;
  // Moves to `position` at once, keeping the path.
  void warp(Vec3 position);
  // Metres per second of the last frame.
  Vec3 velocity() const { return velocity_; }

 protected:
  void onEnable() override;
  void onDisable() override;
  void onUpdate() override;

 private:
  void walk(float dt);
  Vec3 heading(Vec3 toward) const;
  void pushOut(Vec3& pos);
  void turnTowards(Vec3 direction, float dt);

  float speed_ = 3.5f;
  float angularSpeed_ = 120;
  float stoppingDistance_ = 0;
  float radius_ = 0.5f;
  float height_ = 2;
  float stepHeight_ = 0.35f;
  Vec3 destination_;
  bool hasPath_ = false;
  bool isStopped_ = false;
  Vec3 velocity_;
  // The obstacle it is sliding along, if any, and the side it goes round it by.
  bool blocked_ = false;
  Vec3 blockNormal_;
  float side_ = 0;
};

}  // namespace platform
