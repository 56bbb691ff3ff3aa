/*
 * Passes one Registry to each engine module's own registration function, so program start needs a
 * single call and a further module joins by adding its line here.
 */
#include "platform/platform_components.h"

#include "platform/anim/anim_registry.h"
#include "platform/audio/audio_registry.h"
#include "platform/minimap/minimap_registry.h"
#include "platform/nav/nav_registry.h"
#include "platform/physics/physics_registry.h"
#include "platform/picture/picture_registry.h"
#include "platform/render/render_registry.h"
#include "platform/scene/registry.h"
#include "platform/ui/ui_registry.h"

namespace platform {

void registerPlatformComponents(Registry& reg) {
  // This call makes texture names in scene files resolvable, picture paths included.
  registerPictureAssets(reg);
  registerRenderComponents(reg);
  registerAudioComponents(reg);
  registerAnimComponents(reg);
  registerUiComponents(reg);
  registerMinimapComponents(reg);
  registerPhysicsComponents(reg);
  registerNavComponents(reg);
}

}  // namespace platform
