/*
 * A collider entering switches the referenced box collider on, with no check of its tag; an unset
 * reference does nothing, and a repeated entry changes nothing more.
 */
#include "world/edge_climb_trigger_activate.h"

#include "platform/object/game_object.h"
#include "platform/physics/collider.h"
#include "platform/scene/registry.h"

namespace sniper {

void EdgeClimbTriggerActivate::onTriggerEnter(platform::Collider&) {
  if (platform::BoxCollider* box = triggerToActivate.get()) box->setEnabled(true);
}

void registerEdgeClimbTriggerActivateComponents(platform::Registry& reg) {
  reg.component<EdgeClimbTriggerActivate>("EdgeClimbTriggerActivate")
      .field("triggerToActivate", &EdgeClimbTriggerActivate::triggerToActivate);
}

}  // namespace sniper
