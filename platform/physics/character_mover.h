// A capsule that scripts move by hand: characters walk with it. move() slides along solid
// colliders and the ground plane and stops where it cannot go on; gravity is the caller's job
// (add a downward part to every move, and isGrounded tells when it landed).
//
// The capsule stands on the object's origin by default (centre at half its height), so a
// character's position is its feet. It ignores the colliders of its own object and its
// children (a character's hit boxes), and triggers. For the contact rules it is a moving thing.
#pragma once

#include "platform/physics/collider.h"

namespace platform {

class Registry;
void registerPhysicsComponents(Registry& reg);

class CharacterMover final : public CapsuleCollider {
 public:
  friend void registerPhysicsComponents(Registry& reg);
  CharacterMover();

  // Moves by `delta` metres at once and returns how far it really went. Does nothing on a
  // mover that is not in the world (disabled or on an inactive object).
  Vec3 move(Vec3 delta);
  // The last move touched a surface flatter than the slope limit below the capsule.
  bool isGrounded() const { return grounded_; }
  // The last move's distance over the frame (or physics step) time, metres per second.
  Vec3 velocity() const { return velocity_; }
  // Steepest surface, in degrees, that counts as ground; 45 by default.
  float slopeLimit() const { return slopeLimit_; }
  // Changes the height keeping the capsule's bottom where it is: crouching and standing up.
  void crouchTo(float height);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  bool grounded_ = false;
  Vec3 velocity_;
  float slopeLimit_ = 45;
};

}  // namespace platform
