// The bullet-time shot of a mission's last kill: the scene freezes and a bullet with its own
// camera flies to the last aimed point.
#pragma once

#include "platform/object/component.h"

namespace platform {
class Registry;
}

namespace sniper {

class Slow_Motion_Eft : public platform::Component {
 public:
  // A shot is running. Cleared whenever a scene's shot controller first runs.
  static bool BulletActive;

  // Starts the shot; the objective handler calls it when the last enemy of a kill objective
  // has died.
  void Bullet_Spawn();

 protected:
  void onStart() override;
};

void registerSlowMotionEftComponents(platform::Registry& reg);

}  // namespace sniper
