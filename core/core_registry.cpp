#include "core/core_registry.h"

#include "core/game_states.h"
#include "platform/scene/registry.h"

namespace sniper {

void registerCoreComponents(platform::Registry& reg) {
  reg.enumeration<GameStates>("GameStates", {{"None", 0}, {"Start", 1}, {"Paused", 2}});
}

}  // namespace sniper
