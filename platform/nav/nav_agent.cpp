#include "platform/nav/nav_agent.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/physics/physics_world.h"

namespace platform {

namespace {
constexpr float kArrived = 0.01f;  // metres
constexpr int kMaxSubsteps = 64;
constexpr float kTouch = 0.02f;  // metres: nearer than this, an obstacle is in the way

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

bool NavAgent::setDestination(Vec3 target) {
  if (!finite(target)) return false;
  destination_ = target;
  hasPath_ = true;
  return true;
}

void NavAgent::resetPath() {
  hasPath_ = false;
  blocked_ = false;
  side_ = 0;
}

float NavAgent::remainingDistance() const {
  return hasPath_ ? length(flat(destination_ - transform().position())) : 0.0f;
}

bool NavAgent::reached() const {
  return hasPath_ && remainingDistance() <= stoppingDistance_ + kArrived;
}

void NavAgent::warp(Vec3 position) {
  if (finite(position)) transform().setPosition(position);
  blocked_ = false;
  side_ = 0;
}

void NavAgent::onEnable() { engine().module<PhysicsWorld>().addMover(gameObject()); }

void NavAgent::onDisable() {
  velocity_ = {};
  if (PhysicsWorld* w = engine().findModule<PhysicsWorld>()) w->removeMover(gameObject());
}

void NavAgent::onUpdate() { walk(static_cast<float>(engine().time().deltaTime)); }

Vec3 NavAgent::heading(Vec3 toward) const {
  if (!blocked_ || dot(toward, blockNormal_) >= 0) return toward;
  // Along the face, always round the same side while something stands in the way: heading
  // for the destination again too early would walk back into the middle of a wide obstacle.
  Vec3 tangent{blockNormal_.z, 0, -blockNormal_.x};
  return tangent * side_;
}

void NavAgent::pushOut(Vec3& pos) {
  PhysicsWorld& world = engine().module<PhysicsWorld>();
  float bottom = pos.y + stepHeight_;
  float top = std::max(pos.y + height_, bottom + 2 * radius_);
  // The probe is a little wider than the agent, so that an obstacle it rests against still
  // counts as in the way on the next substep.
  WorldShape probe = makeCapsule({pos.x, (bottom + top) * 0.5f, pos.z}, Vec3::up(),
                                 radius_ + kTouch, top - bottom);
  std::array<ShapeContact, 8> contacts;
  int n = world.solidOverlaps(probe, gameObject(), contacts);
  blocked_ = false;
  for (int i = 0; i < n; ++i) {
    const ShapeContact& k = contacts[static_cast<std::size_t>(i)];
    Vec3 normal = flat(k.normal);
    float len = length(normal);
    if (len < 1e-3f) continue;  // floor or ceiling: nothing to slide along
    normal = normal / len;
    // Across the flat part of the normal the way out is depth / len, which for a contact
    // nearly overhead (a low beam's edge) grows without bound; no push goes past the radius.
    float depth = -k.separation - kTouch;
    if (depth > 0) pos += normal * std::min(depth / len, radius_);
    if (!blocked_) blockNormal_ = normal;
    blocked_ = true;
  }
}

void NavAgent::turnTowards(Vec3 direction, float dt) {
  if (angularSpeed_ <= 0 || lengthSquared(direction) < 1e-10f) return;
  Transform& t = transform();
  Quat from = t.rotation();
  Quat to = Quat::lookRotation(direction);
  float angle = angleBetween(from, to);
  if (angle < 1e-3f) return;
  t.setRotation(slerp(from, to, std::min(1.0f, angularSpeed_ * dt / angle)));
}

void NavAgent::walk(float dt) {
  velocity_ = {};
  if (!hasPath_ || isStopped_ || dt <= 0 || speed_ <= 0) return;
  Transform& t = transform();
  const Vec3 start = t.position();
  float left = length(flat(destination_ - start)) - stoppingDistance_;
  if (left <= kArrived) return;
  float travel = std::min(speed_ * dt, left);
  int substeps =
      std::clamp(static_cast<int>(std::ceil(travel / (radius_ * 0.5f))), 1, kMaxSubsteps);
  float each = travel / static_cast<float>(substeps);
  Vec3 pos = start;
  bool metObstacle = false;
  for (int s = 0; s < substeps; ++s) {
    Vec3 toward = normalized(flat(destination_ - pos));
    if (lengthSquared(toward) == 0) break;
    if (blocked_ && side_ == 0) {
      Vec3 tangent{blockNormal_.z, 0, -blockNormal_.x};
      side_ = dot(tangent, toward) >= 0 ? 1.0f : -1.0f;
    }
    Vec3 dir = heading(toward);
    // Walking straight, the last part of the way ends at the stopping distance.
    float room = length(flat(destination_ - pos)) - stoppingDistance_;
    pos += dir * (dir == toward ? std::clamp(room, 0.0f, each) : each);
    pushOut(pos);
    metObstacle = metObstacle || blocked_;
  }
  if (!metObstacle) side_ = 0;
  t.setPosition(pos);
  velocity_ = (pos - start) / dt;
  turnTowards(flat(pos - start), dt);
}

}  // namespace platform
