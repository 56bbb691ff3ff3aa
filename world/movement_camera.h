// Circles the point where its target stood when it first ran, about the world up axis, at
// 20 x `speedMove` degrees per second; a target that moves later is not followed.
#pragma once

#include "platform/math/vec.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class Registry;
class GameObject;
}  // namespace platform

namespace sniper {

class MovementCamera final : public platform::Component {
 public:
  platform::Ref<platform::GameObject> target;
  float speedMove = 1;
  platform::Vec3 point;

 protected:
  void onStart() override;
  void onUpdate() override;
};

void registerMovementCameraComponents(platform::Registry& reg);

}  // namespace sniper
