/*
 * Passes one registry through the register function of each core component group; a new group
 * joins by adding its call here.
 */
#include "core/core_registry.h"

#include "core/game_dialogs_qv38.h"
#include "core/game_manager_qv38.h"
#include "core/level_intro.h"
#include "core/smooth_follow.h"
#include "core/texture_selection.h"

namespace sniper {

void registerCoreComponents(platform::Registry& reg) {
  registerGameManagerComponents(reg);
  registerGameDialogsComponents(reg);
  registerSmoothFollowComponents(reg);
  registerLevelIntroComponents(reg);
  registerTextureSelectionComponents(reg);
}

}  // namespace sniper
