/*
 * Moves a rigid body through one physics step and decides when it has come to rest. Pushes gather
 * between steps as acceleration or change the velocity at once; integrate spends them and moves
 * the transform, pushOut corrects each contact, and settle judges the result. The three share the
 * supported flag, which integrate clears, pushOut sets and settle reads, so they must run in that
 * order.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/physics/physics_world.h"

namespace platform {

namespace {
// Coulomb friction against whatever a body rests on: the body slows by this many times the
// speed that the contact took away from it.
constexpr float kFriction = 0.6f;
constexpr float kSleepSpeed = 0.05f;        // metres per second
constexpr float kSleepSpin = 5.0f;          // degrees per second
constexpr float kSupportNormalY = 0.5f;     // contacts steeper than 60 degrees do not carry
constexpr float kSpinLossOnSupport = 0.7f;  // kept per step while resting
}  // namespace

void Rigidbody::setMass(float mass) {
  // Written as a negation so that NaN is refused too; addForce divides by the mass.
  if (!(mass > 0) || !std::isfinite(mass)) {
    engine().log().warning("Rigidbody on '" + gameObject().path() + "': mass " +
                           std::to_string(mass) + " refused, it must be above 0");
    return;
  }
  mass_ = mass;
}

void Rigidbody::setKinematic(bool on) {
  if (isKinematic_ == on) return;
  isKinematic_ = on;
  sleeping_ = false;
  if (world_) world_->hierarchyChanged();
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
  if (isKinematic_) return;
  sleeping_ = false;
  switch (mode) {
    // Divided by the mass at the time of the call, so a later setMass leaves pushes already
    // gathered unchanged.
    case ForceMode::Force: force_ += force / mass_; break;
    case ForceMode::Acceleration: force_ += force; break;
    case ForceMode::Impulse: velocity_ += force / mass_; break;
    case ForceMode::VelocityChange: velocity_ += force; break;
  }
}

void Rigidbody::onEnable() { engine().module<PhysicsWorld>().addBody(*this); }

void Rigidbody::onDisable() {
  if (world_) world_->removeBody(*this);
}

void Rigidbody::integrate(float dt, Vec3 gravity) {
  supported_ = false;
  Vec3 accel = force_ + (useGravity_ ? gravity : Vec3{});
  force_ = {};
  velocity_ += accel * dt;
  // Dividing keeps the factor above zero however large the drag: drag 50 with dt 0.02 halves the
  // speed, where subtracting would stop it dead.
  velocity_ *= 1.0f / (1.0f + drag_ * dt);
  angularVelocity_ *= 1.0f / (1.0f + angularDrag_ * dt);
  Transform& t = transform();
  t.setPosition(t.position() + velocity_ * dt);
  float spin = length(angularVelocity_);
  // Also keeps the axis from being divided by zero.
  if (spin > 1e-4f)
    t.setRotation(Quat::angleAxis(spin * dt, angularVelocity_ / spin) * t.rotation());
}

void Rigidbody::pushOut(Vec3 normal, float depth) {
  transform().translate(normal * depth);
  float into = dot(velocity_, normal);
  if (into < 0) {
    Vec3 along = velocity_ - normal * into;
    float slide = length(along);
    float loss = kFriction * -into;
    // Friction never reverses the slide. Landing on level ground at (3, -2, 0) gives a loss of 1.2
    // and leaves 1.8 along x.
    along = slide <= loss ? Vec3{} : along * ((slide - loss) / slide);
    velocity_ = along;
  }
  if (normal.y > kSupportNormalY) {
    supported_ = true;
    angularVelocity_ *= kSpinLossOnSupport;
  }
}

void Rigidbody::settle() {
  sleeping_ =
      supported_ && length(velocity_) < kSleepSpeed && length(angularVelocity_) < kSleepSpin;
  if (sleeping_) {
    velocity_ = {};
    angularVelocity_ = {};
  }
}

}  // namespace platform
