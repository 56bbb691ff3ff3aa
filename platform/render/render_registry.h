// Scene-file names of the renderers, cameras, image effects and lights, the material and shader
// assets, and the scene's "render" and "materials" settings.
#pragma once

namespace platform {

class Registry;

void registerRenderComponents(Registry& reg);

}  // namespace platform
