// Poses of an articulated figure, driven by the animator's bool parameters: "Walk" swings the
// legs and arms, "Aim" raises the arms to the shoulder, "Shoot" kicks them back, "Crouch" bends
// the figure down, "Carry" holds the arms up over the shoulder, and "Dead" or "Died" lays the
// figure on its back. A disabled animator holds the pose where it is.
//
// Expects a child "Figure" holding "Arm L", "Arm R", "Leg L" and "Leg R" (pivots at the joints);
// missing limbs are simply not moved.
#pragma once

#include <cstdint>

#include "platform/math/vec.h"
#include "platform/object/component.h"

namespace platform {
class Animator;
class Registry;
class Transform;
}  // namespace platform

namespace sniper {

class CharacterPose final : public platform::Component {
 public:
  // Steps of the walk per second, and seconds a fall takes.
  float StepRate = 1.6f;
  float FallSeconds = 0.6f;

 protected:
  void onStart() override;
  void onLateUpdate() override;

 private:
  // A limb and the angles it was last given: the same angles again, on a limb nobody turned
  // since, would give it the rotation it already has, so they are not worked out again.
  struct Limb {
    platform::Transform* transform = nullptr;
    platform::Vec3 degrees;
    platform::Quat rotation;
    bool posed = false;
  };
  // The animator's bools the pose follows, read again only when the animator has changed.
  struct Cues {
    bool dead = false, crouch = false, walk = false, carry = false, aim = false, shoot = false;
  };
  static void bend(Limb& limb, platform::Vec3 degrees);
  void readCues();

  platform::Animator* animator_ = nullptr;
  Limb figure_, armL_, armR_, legL_, legR_;
  Cues cues_;
  std::uint64_t cuesSeen_ = ~std::uint64_t{0};
  float phase_ = 0;
  float fall_ = 0;
};

void registerCharacterPoseComponents(platform::Registry& reg);

}  // namespace sniper
