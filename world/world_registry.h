// Scene-file names of the world components: level triggers, cameras and ambient motion.
#pragma once

namespace platform {
class Registry;
}

namespace sniper {

void registerWorldComponents(platform::Registry& reg);

}  // namespace sniper
