// Poses of an articulated figure, driven by the animator's bool parameters: "Walk" swings the
// legs and arms, "Aim" raises the arms to the shoulder, "Shoot" kicks them back, "Crouch" bends
// the figure down, "Carry" holds the arms up over the shoulder, and "Dead" or "Died" lays the
// figure on its back. A disabled animator holds the pose where it is.
//
// Expects a child "Figure" holding "Arm L", "Arm R", "Leg L" and "Leg R" (pivots at the joints);
// missing limbs are simply not moved.
#pragma once

#include "platform/object/component.h"

namespace platform {
class Animator;
class Registry;
class Transform;
}  // namespace platform

namespace sniper {

class CharacterPose : public platform::Component {
 public:
  // Steps of the walk per second, and seconds a fall takes.
  float StepRate = 1.6f;
  float FallSeconds = 0.6f;

 protected:
  void onStart() override;
  void onLateUpdate() override;

 private:
  platform::Animator* animator_ = nullptr;
  platform::Transform* figure_ = nullptr;
  platform::Transform* armL_ = nullptr;
  platform::Transform* armR_ = nullptr;
  platform::Transform* legL_ = nullptr;
  platform::Transform* legR_ = nullptr;
  float phase_ = 0;
  float fall_ = 0;
};

void registerCharacterPoseComponents(platform::Registry& reg);

}  // namespace sniper
