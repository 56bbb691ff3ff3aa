// Two small scope helpers: the thermal camera keeps the normal camera's field of view
// (ThermalCamView), and an object that hides the crosshair while it is active (CrossHair_Dis).
#pragma once

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class Camera;
class Registry;
}  // namespace platform

namespace sniper {

class ThermalCamView final : public platform::Component {
 public:
  platform::Ref<platform::Camera> NormalCam;

 protected:
  void onUpdate() override;
};

class CrossHair_Dis final : public platform::Component {
 protected:
  void onEnable() override;
  void onDisable() override;
};

void registerScopeViewsComponents(platform::Registry& reg);

}  // namespace sniper
