// The character motor: moves, animates and arms one character. This much of it is what the
// mission rules hand to it: the weapon slot the player holds, swapped while carrying someone.
#pragma once

#include "platform/object/component.h"

namespace platform {
class Registry;
}

namespace sniper {

class CharacterMotor : public platform::Component {
 public:
  // Slot 0 is unarmed; the pistol, gun and rifle slots follow.
  int CurrentWeapon = 0;
  // True while the character lives.
  bool IsAlive = true;

  void SelectWeapon(int slot) { CurrentWeapon = slot; }
};

void registerCharacterMotorComponents(platform::Registry& reg);

}  // namespace sniper
