#include "combat/damage_manager.h"

#include "platform/scene/registry.h"

namespace sniper {

int DamageManager::plHP = 8000;

void registerDamageManagerComponents(platform::Registry& reg) {
  reg.component<DamageManager>("DamageManager");
}

}  // namespace sniper
