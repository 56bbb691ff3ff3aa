// Scene-file names of the game core's components: gameplay manager, level intro, in-game
// dialogs and the skin chooser.
#pragma once

namespace platform {
class Registry;
}

namespace sniper {

void registerCoreComponents(platform::Registry& reg);

}  // namespace sniper
