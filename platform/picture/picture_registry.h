// Scene-file names of textures: a texture of the library by name ("white", "checker"), or a
// PNG or JPEG under the assets folder by its path ("pictures/splash.jpg"), read when the scene
// loads and kept in the library under that path.
#pragma once

namespace platform {

class Registry;

void registerPictureAssets(Registry& reg);

}  // namespace platform
