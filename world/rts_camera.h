// Pans with the keys: D right and otherwise A left along the object's own axes; S towards world
// +z and otherwise W towards world -z, `PanSpeed` units per second.
#pragma once

#include "platform/object/component.h"

namespace platform {
class Registry;
}

namespace sniper {

class RTSCamera final : public platform::Component {
 public:
  float PanSpeed = 10;

 protected:
  void onUpdate() override;
};

void registerRtsCameraComponents(platform::Registry& reg);

}  // namespace sniper
