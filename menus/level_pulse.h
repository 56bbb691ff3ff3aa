// The look of the newest open level: while the level button's Animator is enabled (the level
// selection enables it on the newest open level and disables it on a pick), its "Glow" child
// shows and breathes; otherwise the glow is hidden.
#pragma once

#include "platform/object/component.h"

namespace platform {
class Registry;
}

namespace sniper {

class LevelPulse final : public platform::Component {
 public:
  // Breaths per second of real time, so the glow moves in a paused or slowed menu too.
  float rate = 0.8f;

 protected:
  void onUpdate() override;
};

void registerLevelPulseComponents(platform::Registry& reg);

}  // namespace sniper
