#include "menus/menus_registry.h"

#include "menus/ads_consent_first_controller.h"
#include "menus/game_id.h"
#include "menus/guns_selection.h"
#include "menus/main_scene_qv38.h"

namespace sniper {

void registerMenusComponents(platform::Registry& reg) {
  registerMainSceneComponents(reg);
  registerGunsSelectionComponents(reg);
  registerGameIdComponents(reg);
  registerAdsConsentComponents(reg);
}

}  // namespace sniper
