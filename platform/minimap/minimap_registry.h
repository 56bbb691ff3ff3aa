// Scene-file names of the minimap and its markers.
#pragma once

namespace platform {

class Registry;

void registerMinimapComponents(Registry& reg);

}  // namespace platform
