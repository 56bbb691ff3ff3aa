#include "character/character_registry.h"

#include "character/ai_controller.h"
#include "character/character_health.h"
#include "character/character_motor.h"
#include "character/player_controller.h"

namespace sniper {

void registerCharacterComponents(platform::Registry& reg) {
  registerCharacterHealthComponents(reg);
  registerCharacterMotorComponents(reg);
  registerAIControllerComponents(reg);
  registerPlayerControllerComponents(reg);
}

}  // namespace sniper
