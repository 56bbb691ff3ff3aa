// Scrolls a water surface: the main texture offset of its renderer's material follows the game
// time t as (-(0.1 t + 1), -(0.1 t + 1)).
#pragma once

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class Registry;
class Renderer;
}  // namespace platform

namespace sniper {

class Water_Move_eft final : public platform::Component {
 public:
  platform::Ref<platform::Renderer> rend;

 protected:
  void onStart() override;
  void onUpdate() override;
};

void registerWaterMoveEftComponents(platform::Registry& reg);

}  // namespace sniper
