// The sniper HUD of a mission: scope, cash, thermal charges, auto fire and the minimap toggle.
#pragma once

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class Registry;
}

namespace sniper {

class GamePlay_Handler : public platform::Component {
 public:
  // The running HUD, set when it first runs; empty once its scene is gone.
  static platform::Ref<GamePlay_Handler> ms;
  // The scope is raised; cleared when a HUD first runs.
  static bool iszoomed;
  // Auto fire is on. Kept for the whole run: a new mission does not switch it off.
  static bool Auto_Fire;

 protected:
  void onStart() override;
};

void registerGamePlayHandlerComponents(platform::Registry& reg);

}  // namespace sniper
