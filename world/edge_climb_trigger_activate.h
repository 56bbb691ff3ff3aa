// Arms a climbing edge: anything entering enables the edge's box collider, for good.
#pragma once

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class Registry;
class BoxCollider;
class Collider;
}  // namespace platform

namespace sniper {

class EdgeClimbTriggerActivate final : public platform::Component {
 public:
  platform::Ref<platform::BoxCollider> triggerToActivate;

 protected:
  void onTriggerEnter(platform::Collider& other) override;
};

void registerEdgeClimbTriggerActivateComponents(platform::Registry& reg);

}  // namespace sniper
