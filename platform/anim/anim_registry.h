// Scene-file names of animators.
#pragma once

namespace platform {

class Registry;

void registerAnimComponents(Registry& reg);

}  // namespace platform
