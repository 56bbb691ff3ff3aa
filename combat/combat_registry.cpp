/*
 * Makes the combat components known to the engine in one call, by passing the same registry to the
 * register function of each component header included here.
 */
#include "combat/combat_registry.h"

#include "combat/as_rotation.h"
#include "combat/civilian_detection.h"
#include "combat/control_hint.h"
#include "combat/cut_scen_changing.h"
#include "combat/damage_manager.h"
#include "combat/find_enemy.h"
#include "combat/game_play_handler.h"
#include "combat/pickups_and_parts.h"
#include "combat/rocket_colision_checker.h"
#include "combat/rotate_cam.h"
#include "combat/scope_views.h"
#include "combat/slow_motion_eft.h"
#include "combat/subtitles.h"
#include "combat/time_manager.h"
#include "combat/voice_alert.h"

namespace sniper {

// A new combat component needs both its header included above and its register call added here;
// without the call, scene files have no name to create it by.
void registerCombatComponents(platform::Registry& reg) {
  registerGamePlayHandlerComponents(reg);
  registerDamageManagerComponents(reg);
  registerSlowMotionEftComponents(reg);
  registerCutScenChangingComponents(reg);
  registerTimeManagerComponents(reg);
  registerAsRotationComponents(reg);
  registerRotateCamComponents(reg);
  registerFindEnemyComponents(reg);
  registerVoiceAlertComponents(reg);
  registerSubtitlesComponents(reg);
  registerCivilianDetectionComponents(reg);
  registerRocketColisionCheckerComponents(reg);
  registerPickupsAndPartsComponents(reg);
  registerScopeViewsComponents(reg);
  registerControlHintComponents(reg);
}

}  // namespace sniper
