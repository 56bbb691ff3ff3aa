/*
 * Turns the local sizes of box, sphere and capsule colliders into world shapes, and keeps the
 * physics world told of what changes. Enabling joins the world; disabling, destroying and
 * destruction each leave it if still joined. The size and centre setters store their value and
 * then go through one shared step, which refreshes the shape in the world at once.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {

namespace {
float maxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }
}  // namespace

Collider::~Collider() {
  if (world_) world_->removeCollider(*this);
}

int Collider::layer() const { return gameObject().layer(); }

bool Collider::isGone() const { return isDestroyed() || gameObject().isDestroyed(); }

Rigidbody* Collider::attachedRigidbody() const {
  const std::uint64_t now = engine().hierarchyVersion();
  // A null answer is kept too, so an object without a body does not search its parents again until
  // the hierarchy changes.
  if (attachedVersion_ != now) {
    attachedBody_ = gameObject().getComponentInParent<Rigidbody>();
    attachedVersion_ = now;
  }
  return attachedBody_;
}

void Collider::onEnable() { engine().module<PhysicsWorld>().addCollider(*this); }

void Collider::onDisable() {
  if (world_) world_->removeCollider(*this);
}

void Collider::onDestroy() {
  if (world_) world_->removeCollider(*this);
}

void Collider::setTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  if (world_) world_->castsMayChange(*this);
}

void Collider::setCenter(Vec3 center) {
  center_ = center;
  shapeChanged();
}

void Collider::shapeChanged() {
  // Cleared before the refresh, so that the offset kept for the old size or centre is not used
  // again.
  framed_ = false;
  if (world_) world_->refreshShape(*this);
}

void BoxCollider::setSize(Vec3 size) {
  size_ = size;
  shapeChanged();
}

void SphereCollider::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

void CapsuleCollider::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  height_ = height;
  shapeChanged();
}

Vec3 Collider::worldCenter(const Pose& pose) const { return pose.position + centerOffset(pose); }

// Scaled in local axes first, then rotated: centre (0, 1, 0) at scale 2 lies 2 along the object's
// own up axis. Position is left out, so the offset holds while the object only moves.
Vec3 Collider::centerOffset(const Pose& pose) const {
  return pose.rotation * scale(pose.scale, center_);
}

WorldShape BoxCollider::worldShape(const Pose& pose) const {
  return makeBox(worldCenter(pose), pose.rotation, scale(pose.scale, size_) * 0.5f);
}

// The largest axis wins, whatever its sign: radius 0.5 at scale (1, -3, 2) gives 1.5.
WorldShape SphereCollider::worldShape(const Pose& pose) const {
  float s = std::max(maxAbs(pose.scale.x, pose.scale.y), std::fabs(pose.scale.z));
  return makeSphere(worldCenter(pose), radius_ * s);
}

// At scale (2, 3, 1), radius 0.5 and height 2 become 1 and 6.
WorldShape CapsuleCollider::worldShape(const Pose& pose) const {
  return makeCapsule(worldCenter(pose), pose.rotation * Vec3::up(),
                     radius_ * maxAbs(pose.scale.x, pose.scale.z),
                     height_ * std::fabs(pose.scale.y));
}

// Half the box's diagonal, which no rotation changes: about 0.87 for a unit cube.
float BoxCollider::reach(Vec3 s) const {
  return 0.5f * length(scale({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}, size_));
}

float SphereCollider::reach(Vec3 s) const {
  return std::fabs(radius_) * std::max(maxAbs(s.x, s.y), std::fabs(s.z));
}

// The radius takes over when the capsule is short: height 0.6 and radius 0.5 reach 0.5, not 0.3.
float CapsuleCollider::reach(Vec3 s) const {
  return std::max(std::fabs(height_ * s.y) * 0.5f, std::fabs(radius_) * maxAbs(s.x, s.z));
}

}  // namespace platform
