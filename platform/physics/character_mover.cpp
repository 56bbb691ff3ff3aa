#include "platform/physics/character_mover.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/physics/physics_world.h"

namespace platform {

namespace {
// Substeps are at most half the radius long, so the capsule cannot pass through a thin wall
// between two of them.
constexpr int kMaxSubsteps = 64;
constexpr int kPushesPerSubstep = 4;
// Left between the capsule and what it rests on, so that resting is not overlapping.
constexpr float kSkin = 0.001f;
constexpr float kPi = 3.14159265f;
}  // namespace

CharacterMover::CharacterMover() { setCenter({0, 1, 0}); }

void CharacterMover::onEnable() {
  Collider::onEnable();
  engine().module<PhysicsWorld>().addMover(gameObject());
}

void CharacterMover::onDisable() {
  Collider::onDisable();
  if (PhysicsWorld* w = engine().findModule<PhysicsWorld>()) w->removeMover(gameObject());
}

void CharacterMover::crouchTo(float height) {
  Vec3 c = center();
  c.y += (height - this->height()) * 0.5f;
  setCenter(c);
  setHeight(height);
}

Vec3 CharacterMover::move(Vec3 delta) {
  grounded_ = false;
  velocity_ = {};
  if (!inWorld() || !std::isfinite(delta.x) || !std::isfinite(delta.y) || !std::isfinite(delta.z))
    return {};
  PhysicsWorld& world = engine().module<PhysicsWorld>();
  Transform& t = transform();
  const Vec3 start = t.position();
  const WorldShape shape = worldShape();
  const float stepLength = std::max(shape.radius * 0.5f, 0.01f);
  const int substeps =
      std::clamp(static_cast<int>(std::ceil(length(delta) / stepLength)), 1, kMaxSubsteps);
  const float groundNormalY = std::cos(slopeLimit_ * kPi / 180.0f) - 1e-4f;

  Vec3 step = delta / static_cast<float>(substeps);
  Vec3 pos = start;
  std::array<ShapeContact, 8> contacts;
  for (int s = 0; s < substeps; ++s) {
    pos += step;
    for (int push = 0; push < kPushesPerSubstep; ++push) {
      int n = world.solidOverlaps(translated(shape, pos - start), gameObject(), contacts);
      if (n == 0) break;
      const ShapeContact& k = contacts[0];
      pos += k.normal * (-k.separation + kSkin);
      // The rest of the move slides along what stopped it.
      float into = dot(step, k.normal);
      if (into < 0) step -= k.normal * into;
      if (k.normal.y >= groundNormalY) grounded_ = true;
    }
  }
  t.setPosition(pos);
  world.refreshShape(*this);
  double dt = engine().time().deltaTime;
  if (dt > 0) velocity_ = (pos - start) / static_cast<float>(dt);
  return pos - start;
}

}  // namespace platform
