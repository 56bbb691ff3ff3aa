// Scene-file names of the levels' components and records.
#pragma once

namespace platform {
class Registry;
}

namespace sniper {

void registerLevelsComponents(platform::Registry& reg);

}  // namespace sniper
