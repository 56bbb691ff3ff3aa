// Rigid bodies: objects that physics moves. Integrated in the fixed step, after every
// onFixedStep, with gravity, linear drag and resting contact against the ground plane and the
// solid colliders that no dynamic body owns (static ones, kinematic bodies, character movers).
// Two dynamic bodies pass through each other: enough for falling bridge and wreck parts, not a
// full solver.
#pragma once

#include <vector>

#include "platform/math/vec.h"
#include "platform/object/component.h"

namespace platform {

class Registry;
void registerPhysicsComponents(Registry& reg);

class Collider;
class PhysicsWorld;

enum class ForceMode {
  Force,          // newtons, spread over the next step
  Acceleration,   // metres per second squared, over the next step, ignoring mass
  Impulse,        // newton seconds, at once
  VelocityChange  // metres per second, at once, ignoring mass
};

class Rigidbody final : public Component {
 public:
  friend void registerPhysicsComponents(Registry& reg);
  // Kilograms; a value that is not above zero is refused with a warning.
  float mass() const { return mass_; }
  void setMass(float mass);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on) { useGravity_ = on; }
  // A kinematic body is moved only by its transform; forces do nothing to it, and dynamic
  // bodies rest on it as on a static collider.
  bool isKinematic() const { return isKinematic_; }
  void setKinematic(bool on);
  // Metres per second.
  Vec3 velocity() const { return velocity_; }
  // Degrees per second about each world axis.
  Vec3 angularVelocity() const { return angularVelocity_; }
  void setAngularVelocity(Vec3 v) { angularVelocity_ = v; }
  // Fraction of speed lost per second (0: none).
  float drag() const { return drag_; }
  float angularDrag() const { return angularDrag_; }

  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void addImpulse(Vec3 impulse) { addForce(impulse, ForceMode::Impulse); }

  // Resting on something after the last step.
  bool isGrounded() const { return supported_; }
  // At rest: no speed left after resting on something.
  bool isSleeping() const { return sleeping_; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;

  void integrate(float dt, Vec3 gravity);
  // Moves the body out of a contact by `depth` along `normal` and takes away the speed into it.
  void pushOut(Vec3 normal, float depth);
  void settle();

  float mass_ = 1;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  Vec3 velocity_;
  Vec3 angularVelocity_;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  Vec3 force_;  // accumulated for the next step, as acceleration
  bool supported_ = false;
  bool sleeping_ = false;
  PhysicsWorld* world_ = nullptr;
  std::vector<Collider*> colliders_;  // the world's list of the solid colliders it owns
};

}  // namespace platform
