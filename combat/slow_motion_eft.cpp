#include "combat/slow_motion_eft.h"

#include "platform/scene/registry.h"

namespace sniper {

bool Slow_Motion_Eft::BulletActive = false;

void Slow_Motion_Eft::onStart() { BulletActive = false; }

void Slow_Motion_Eft::Bullet_Spawn() {}

void registerSlowMotionEftComponents(platform::Registry& reg) {
  reg.component<Slow_Motion_Eft>("Slow_Motion_Eft").op("Bullet_Spawn", &Slow_Motion_Eft::Bullet_Spawn);
}

}  // namespace sniper
