// Scene-file names of the character kit's components.
#pragma once

namespace platform {
class Registry;
}

namespace sniper {

void registerCharacterComponents(platform::Registry& reg);

}  // namespace sniper
