// The bullet of the bullet-time shot. It faces and flies straight to its aim point at
// `Movingspeed` units per second of game time; when it strikes the shot's victim (or reaches
// the point) it tells the shot, which hides it and plays the arrival.
#pragma once

#include "platform/math/vec.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class Collider;
class GameObject;
class Registry;
}  // namespace platform

namespace sniper {

class Slow_Motion_Eft;

class AS_rotation final : public platform::Component {
 public:
  // Units per second of game time. The scene checker refuses a bullet too slow to cross the
  // scope's 40-unit sensing range within a few seconds.
  float Movingspeed = 0.8f;
  // The first object tagged "Enemy" when the bullet first runs.
  platform::Ref<platform::GameObject> target;

  // Set by the shot that spawned it, before its first frame.
  void aimAt(platform::Vec3 point, platform::GameObject* victim, Slow_Motion_Eft* shot);
  platform::Vec3 aimPoint() const { return aim_; }

 protected:
  void onStart() override;
  void onUpdate() override;
  void onFixedStep() override;
  void onTriggerEnter(platform::Collider& other) override;

 private:
  void face();

  platform::Vec3 aim_;
  platform::Ref<platform::GameObject> victim_;
  platform::Ref<Slow_Motion_Eft> shot_;
};

// The longest flight the scene checker lets a bullet take across the sensing range, seconds.
inline constexpr float kLongestBulletFlight = 4;

void registerAsRotationComponents(platform::Registry& reg);

}  // namespace sniper
