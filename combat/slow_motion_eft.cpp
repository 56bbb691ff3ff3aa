#include "combat/slow_motion_eft.h"

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/scene/registry.h"

namespace sniper {

bool Slow_Motion_Eft::BulletActive = false;

void Slow_Motion_Eft::onStart() { BulletActive = false; }

// Raises the flag that freezes the characters and marks the shot's start in the log.
void Slow_Motion_Eft::Bullet_Spawn() {
  BulletActive = true;
  engine().log().debug("Bullet Instantiated");
}

void registerSlowMotionEftComponents(platform::Registry& reg) {
  reg.component<Slow_Motion_Eft>("Slow_Motion_Eft").op("Bullet_Spawn", &Slow_Motion_Eft::Bullet_Spawn);
}

}  // namespace sniper
