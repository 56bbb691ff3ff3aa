// Scene-file names of the physics components and of the scene's physics settings.
#pragma once

namespace platform {

class Registry;

void registerPhysicsComponents(Registry& reg);

}  // namespace platform
