/*
 * Flies a bullet to a fixed aim point and reports its end to the shot that spawned it. aimAt comes
 * first and hands over the point and the shot; then onUpdate keeps the bullet facing the point
 * while onFixedStep moves it. The shot's Strike is reached in two ways: with the touched object
 * from the trigger, or with null on arrival.
 */
#include "combat/as_rotation.h"

#include "combat/slow_motion_eft.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/scene/registry.h"

namespace sniper {

namespace {

// The scope senses enemies this far away (the aiming camera's enemy ray).
constexpr float kSensingRange = 40;

bool struckTag(const platform::GameObject& o) {
  return o.compareTag("Enemy") || o.compareTag("Head") || o.compareTag("Body");
}

}  // namespace

void AS_rotation::aimAt(platform::Vec3 point, platform::GameObject* victim, Slow_Motion_Eft* shot) {
  aim_ = point;
  victim_ = victim;
  shot_ = shot;
  face();
}

void AS_rotation::onStart() {
  target = engine().findWithTag("Enemy");
  face();
}

void AS_rotation::face() {
  // At the aim point itself there is no direction left to look in, so the last rotation stays.
  if (platform::distance(transform().position(), aim_) > 1e-4f) transform().lookAt(aim_);
}

void AS_rotation::onUpdate() { face(); }

void AS_rotation::onFixedStep() {
  const platform::Vec3 at = transform().position();
  const float step = Movingspeed * static_cast<float>(engine().time().deltaTime);
  const float left = platform::distance(at, aim_);
  // Landing exactly on the point prevents an overshoot, and returning here keeps a zero distance
  // out of the division below. At 10 units per second and a deltaTime of 0.02 the step is 0.2, so
  // a bullet 0.15 away arrives now.
  if (left <= step) {
    transform().setPosition(aim_);
    if (shot_) shot_->Strike(nullptr);
    return;
  }
  transform().setPosition(at + (aim_ - at) * (step / left));
}

void AS_rotation::onTriggerEnter(platform::Collider& other) {
  if (struckTag(other.gameObject()) && shot_) shot_->Strike(&other.gameObject());
}

void registerAsRotationComponents(platform::Registry& reg) {
  reg.component<AS_rotation>("AS_rotation")
      .field("Movingspeed", &AS_rotation::Movingspeed)
      .check([](const AS_rotation& b, platform::CheckReport& r) {
        // Speed times 4 s must reach 40: 10 just passes, the default 0.8 covers 3.2 and is
        // refused. The negated comparison refuses NaN as well.
        if (!(b.Movingspeed * kLongestBulletFlight >= kSensingRange))
          r.problem("Movingspeed",
                    "must carry the bullet across the 40-unit sensing range "
                    "within 4 s (10 units per second or more)");
      });
}

}  // namespace sniper
