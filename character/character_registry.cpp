/*
 * Hands one registry to the registration functions of the character components in turn, so a
 * single call makes them all known to scenes; a new component needs its own call added to the
 * list.
 */
#include "character/character_registry.h"

#include "character/ai_controller.h"
#include "character/character_health.h"
#include "character/character_motor.h"
#include "character/character_pose.h"
#include "character/gun.h"
#include "character/player_controller.h"
#include "character/third_person_camera.h"

namespace sniper {

void registerCharacterComponents(platform::Registry& reg) {
  registerCharacterHealthComponents(reg);
  registerCharacterMotorComponents(reg);
  registerAIControllerComponents(reg);
  registerPlayerControllerComponents(reg);
  registerGunComponents(reg);
  registerCharacterPoseComponents(reg);
  registerThirdPersonCameraComponents(reg);
}

}  // namespace sniper
