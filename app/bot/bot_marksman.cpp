#include "app/bot/bot_marksman.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "character/character_motor.h"
#include "character/gun.h"
#include "character/third_person_camera.h"
#include "combat/game_play_handler.h"
#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"

namespace sniper {

using platform::Vec3;

namespace {

constexpr float kDegrees = 57.29578f;

// The view angles that look from `from` at `to`, in the aiming camera's terms (vertical:
// positive looks down).
platform::Vec2 anglesToward(Vec3 from, Vec3 to) {
  Vec3 d = to - from;
  float flat = std::sqrt(d.x * d.x + d.z * d.z);
  return {std::atan2(d.x, d.z) * kDegrees, -std::atan2(d.y, flat) * kDegrees};
}

}  // namespace

namespace {

const platform::Transform* findPart(const platform::Transform& t, std::string_view name) {
  for (const platform::Transform* c : t.children()) {
    if (c->gameObject().name() == name) return c;
    if (const platform::Transform* found = findPart(*c, name)) return found;
  }
  return nullptr;
}

// The rifle has a round in the chamber: a shooter waits for the bolt rather than pressing on.
bool rifleReady(const ThirdPersonCamera& cam) {
  const CharacterMotor* motor =
      cam.Target ? cam.Target->getComponentInChildren<CharacterMotor>(true) : nullptr;
  const Gun* gun = motor ? motor->currentGun() : nullptr;
  return gun && gun->ready();
}

// The sensing ray's object is the target or one of its parts.
bool covers(const platform::GameObject* sensed, const platform::GameObject& target) {
  return sensed && (sensed == &target || sensed->transform().isChildOf(target.transform()));
}

}  // namespace

Vec3 aimPoint(const platform::GameObject& target, int part) {
  if (const platform::Transform* t = findPart(target.transform(), part % 2 == 0 ? "Body" : "Head"))
    return t->position();
  if (const auto* collider = target.getComponentInChildren<platform::Collider>(true)) {
    platform::Aabb box = collider->bounds();
    return (box.min + box.max) * 0.5f;
  }
  return target.transform().position();
}

void BotMarksman::tap(platform::Input& in, platform::Key key) { in.setKey(key, true); }

bool BotMarksman::aimAndFire(platform::Engine& engine, const platform::GameObject& target) {
  platform::Input& in = engine.input();
  // This frame's aim movement is still to be applied by the camera: a hand that has moved the
  // mouse does not move it again for the same error.
  platform::Vec2 moving{in.axis("MX"), -in.axis("MY")};
  // A tap lasts one frame: what was pressed last frame is let go first.
  if (holdingFire_) in.setKey(FireKey, false);
  if (holdingScope_) in.setKey(ScopeKey, false);
  bool wasHolding = holdingFire_ || holdingScope_;
  hidden_ = false;
  holdingFire_ = holdingScope_ = false;
  in.setAxis("MX", 0);
  in.setAxis("MY", 0);
  ThirdPersonCamera* cam = ThirdPersonCamera::thirdpersoncam.get();
  auto timeScale = static_cast<float>(engine.time().timeScale);
  if (!cam || timeScale <= 0 || wasHolding) return false;
  if (!GamePlay_Handler::iszoomed) {
    tap(in, ScopeKey);
    holdingScope_ = true;
    return false;
  }
  if (&target != aimedAt_) {
    aimedAt_ = &target;
    part_ = 0;
    blockedFor_ = 0;
    blocker_.clear();
  }
  platform::Vec2 want = anglesToward(cam->transform().position(), aimPoint(target, part_));
  platform::Vec2 unit = cam->degreesPerAimUnit(timeScale);
  float dx = std::remainder(want.x - cam->horizontalAngle(), 360.0f);
  float dy = want.y - cam->verticalAngle();
  bool steady = std::abs(dx) <= SteadyDegrees && std::abs(dy) <= SteadyDegrees;
  const platform::GameObject* sensed = cam->sensedObject();
  bool onTarget = covers(sensed, target);
  bool enemy = target.compareTag("Enemy");
  if (steady && onTarget && (cam->onEnemy() || !enemy)) {
    if (!rifleReady(*cam)) return false;
    tap(in, FireKey);
    holdingFire_ = true;
    return true;
  }
  auto dt = static_cast<float>(engine.time().unscaledDeltaTime);
  if (steady && !onTarget && sensed && sensed->name() != blocker_) blocker_ = sensed->name();
  noteBlocked(steady && !onTarget, dt);
  float step = TurnSpeed * dt;
  dx -= moving.x * unit.x;
  dy -= moving.y * unit.y;
  if (unit.x > 0) in.setAxis("MX", std::clamp(dx, -step, step) / unit.x);
  if (unit.y > 0) in.setAxis("MY", -std::clamp(dy, -step, step) / unit.y);
  return false;
}

// Something stands between the scope and the part aimed at: after a while try the other part,
// and once both were tried the target counts as hidden.
void BotMarksman::noteBlocked(bool blocked, float dt) {
  blockedFor_ = blocked ? blockedFor_ + dt : 0;
  if (blockedFor_ <= BlockedSeconds) return;
  hidden_ = part_ % 2 == 1;
  ++part_;
  blockedFor_ = 0;
}

void BotMarksman::release(platform::Engine& engine) {
  platform::Input& in = engine.input();
  if (holdingFire_) in.setKey(FireKey, false);
  if (holdingScope_) in.setKey(ScopeKey, false);
  holdingFire_ = holdingScope_ = false;
  in.setAxis("MX", 0);
  in.setAxis("MY", 0);
}

}  // namespace sniper
