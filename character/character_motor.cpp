#include "character/character_motor.h"

#include "platform/scene/registry.h"

namespace sniper {

void registerCharacterMotorComponents(platform::Registry& reg) {
  reg.component<CharacterMotor>("CharacterMotor")
      .field("CurrentWeapon", &CharacterMotor::CurrentWeapon)
      .field("IsAlive", &CharacterMotor::IsAlive)
      .op("SelectWeapon", &CharacterMotor::SelectWeapon);
}

}  // namespace sniper
