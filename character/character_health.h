// A character's health, on every character (player, enemies, civilians, animals).
#pragma once

#include "platform/object/component.h"

namespace platform {
class Registry;
}

namespace sniper {

class CharacterHealth : public platform::Component {
 public:
  // The player's pair is overwritten with the mission's value when play starts; other
  // characters keep what the scene gives them.
  float Health = 100;
  float MaxHealth = 100;
};

void registerCharacterHealthComponents(platform::Registry& reg);

}  // namespace sniper
