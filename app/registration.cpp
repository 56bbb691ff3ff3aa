/*
 * Hands one shared registry to each module's register function in turn, platform first and demo
 * last, and does nothing on later calls.
 */
#include "app/registration.h"

#include "app/demo_components.h"
#include "character/character_registry.h"
#include "combat/combat_registry.h"
#include "core/core_registry.h"
#include "levels/levels_registry.h"
#include "menus/menus_registry.h"
#include "platform/platform_components.h"
#include "platform/scene/registry.h"
#include "services/services_registry.h"
#include "world/world_registry.h"

namespace sniper {

void registerAllComponents() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a call made from inside one of these functions would return at
  // once.
  done = true;
  platform::Registry& reg = platform::componentRegistry();
  platform::registerPlatformComponents(reg);
  registerCoreComponents(reg);
  registerLevelsComponents(reg);
  registerCombatComponents(reg);
  registerCharacterComponents(reg);
  registerMenusComponents(reg);
  registerServicesComponents(reg);
  registerWorldComponents(reg);
  registerDemoComponents(reg);
}

}  // namespace sniper
