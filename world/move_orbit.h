// Circles a target about the target's up axis at `speed` degrees per second, facing it.
#pragma once

#include "platform/math/vec.h"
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

 private:
  platform::Quat turnFor(platform::Vec3 axis, float degrees);

  // A steady frame rate about a target that keeps its up turns by the same angle about the same
  // axis every frame: the turn is kept with the bits it was worked out from.
  platform::Vec3 turnAxis_;
  float turnDegrees_ = 0;
  platform::Quat turn_;
  bool turnKnown_ = false;
};

void registerMoveOrbitComponents(platform::Registry& reg);

}  // namespace sniper
