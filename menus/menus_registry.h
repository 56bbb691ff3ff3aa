// Scene-file names of the menu components.
#pragma once

namespace platform {
class Registry;
}

namespace sniper {

void registerMenusComponents(platform::Registry& reg);

}  // namespace sniper
