// Scene-file names of the navigation components.
#pragma once

namespace platform {

class Registry;

void registerNavComponents(Registry& reg);

}  // namespace platform
