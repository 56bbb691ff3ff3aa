// A solid marker the player runs into to finish a "reach the checkpoint" objective.
#pragma once

#include "platform/object/component.h"

namespace platform {
class Registry;
}

namespace sniper {

class CheckPoint final : public platform::Component {
 protected:
  // Only the player counts: the objective moves on and the marker disappears.
  void onCollisionEnter(const platform::Collision& collision) override;
};

void registerCheckPointComponents(platform::Registry& reg);

}  // namespace sniper
