// A camera that eases after a target object: each frame it closes part of the gap to the
// target's position and rotation, so a retarget glides instead of jumping.
#pragma once

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class GameObject;
class Registry;
}  // namespace platform

namespace sniper {

class SmoothFollow final : public platform::Component {
 public:
  platform::Ref<platform::GameObject> target;
  // Per second of scaled time: with 3, about 95 % of the gap is closed in one second.
  float damping = 3;

 protected:
  void onLateUpdate() override;
};

void registerSmoothFollowComponents(platform::Registry& reg);

}  // namespace sniper
