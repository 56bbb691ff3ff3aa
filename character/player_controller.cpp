#include "character/player_controller.h"

#include "platform/scene/registry.h"

namespace sniper {

void registerPlayerControllerComponents(platform::Registry& reg) {
  reg.component<PlayerController>("PlayerController");
}

}  // namespace sniper
