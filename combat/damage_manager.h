// Hit points of a vehicle, turret or other destructible prop.
#pragma once

#include "platform/object/component.h"

namespace platform {
class Registry;
}

namespace sniper {

class DamageManager : public platform::Component {
 public:
  // The player's hit-point pool, shared by every prop tagged "Player": 8000 at the start of
  // the run and never restored.
  static int plHP;
};

void registerDamageManagerComponents(platform::Registry& reg);

}  // namespace sniper
