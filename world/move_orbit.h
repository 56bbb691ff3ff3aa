// Circles a target about the target's up axis at `speed` degrees per second, facing it.
#pragma once

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class Registry;
class GameObject;
}  // namespace platform

namespace sniper {

class MoveOrbit final : public platform::Component {
 public:
  platform::Ref<platform::GameObject> Target;
  float speed = 0.5f;

 protected:
  void onUpdate() override;
};

void registerMoveOrbitComponents(platform::Registry& reg);

}  // namespace sniper
