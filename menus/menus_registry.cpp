/*
 * Puts the registration of the menu components behind one call, handing the same registry to each
 * component's own function.
 */
#include "menus/menus_registry.h"

#include "menus/ads_consent_first_controller.h"
#include "menus/consent_setting.h"
#include "menus/game_id.h"
#include "menus/guns_selection.h"
#include "menus/level_pulse.h"
#include "menus/level_selection.h"
#include "menus/link_button.h"
#include "menus/main_scene_qv38.h"
#include "menus/menu_manager.h"
#include "menus/menu_panel.h"
#include "menus/player_selection.h"
#include "menus/privacy_text.h"
#include "menus/privacypolicy.h"
#include "menus/screenshot_key.h"
#include "menus/setting_panel.h"
#include "menus/settings_screen.h"

namespace sniper {

// A new menu component needs its register function called here and its header included above.
// Without the call, the registry does not learn the component's name from this function, nor its
// fields, operations and scene check, even though the class itself compiles and links.
void registerMenusComponents(platform::Registry& reg) {
  registerMainSceneComponents(reg);
  registerLevelSelectionComponents(reg);
  registerLevelPulseComponents(reg);
  registerGunsSelectionComponents(reg);
  registerPlayerSelectionComponents(reg);
  registerMenuManagerComponents(reg);
  registerPrivacyPolicyComponents(reg);
  registerSettingPanelComponents(reg);
  registerSettingsScreenComponents(reg);
  registerMenuPanelComponents(reg);
  registerGameIdComponents(reg);
  registerAdsConsentComponents(reg);
  registerConsentSettingComponents(reg);
  registerLinkButtonComponents(reg);
  registerPrivacyTextComponents(reg);
  registerScreenshotKeyComponents(reg);
}

}  // namespace sniper
