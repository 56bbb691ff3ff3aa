// Marks the character the player drives. Enemies look for it to find their target, and the
// gameplay manager restores its health on Next.
#pragma once

#include "platform/object/component.h"

namespace platform {
class Registry;
}

namespace sniper {

class PlayerController : public platform::Component {};

void registerPlayerControllerComponents(platform::Registry& reg);

}  // namespace sniper
