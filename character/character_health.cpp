#include "character/character_health.h"

#include "platform/scene/registry.h"

namespace sniper {

void registerCharacterHealthComponents(platform::Registry& reg) {
  reg.component<CharacterHealth>("CharacterHealth")
      .field("Health", &CharacterHealth::Health)
      .field("MaxHealth", &CharacterHealth::MaxHealth);
}

}  // namespace sniper
