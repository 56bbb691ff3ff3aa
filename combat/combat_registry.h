// Scene-file names of the combat components.
#pragma once

namespace platform {
class Registry;
}

namespace sniper {

void registerCombatComponents(platform::Registry& reg);

}  // namespace sniper
