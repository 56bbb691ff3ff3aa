// The mission's intro cut-scene: a camera that hops through viewpoints on a repeating timed
// call while a civilian walks to the trigger that starts play.
#pragma once

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class Registry;
}

namespace sniper {

class Cut_scen_changing : public platform::Component {
 public:
  // The running cut-scene, set when it first runs; empty once its scene is gone.
  static platform::Ref<Cut_scen_changing> instance;
  // The name of the repeating timed call that moves the camera on; cancelling it by this name
  // stops the camera where it is.
  static constexpr const char* ChangePosCall = "ChangePos";

 protected:
  void onStart() override;
};

void registerCutScenChangingComponents(platform::Registry& reg);

}  // namespace sniper
