// The mission's intro cut-scene: a camera that hops through viewpoints while a civilian walks
// along a path. The first hop comes `Delay` seconds after the cut-scene first runs, then one
// every 5 s until the last viewpoint, where the camera rests. When the civilian reaches the
// cut-scene's trigger volume it stops, plays its shooting animation, and the mission starts.
#pragma once

#include <vector>

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class Camera;
class Collider;
class GameObject;
class Registry;
}  // namespace platform

namespace sniper {

class Cut_scen_changing final : public platform::Component {
 public:
  // The running cut-scene, set when it first runs; empty once its scene is gone.
  static platform::Ref<Cut_scen_changing> instance;
  // The name of the repeating timed call that moves the camera on; cancelling it by this name
  // stops the camera where it is.
  static constexpr const char* ChangePosCall = "ChangePos";

  platform::Ref<platform::Camera> CutSceneCam;
  // The viewpoints, in order.
  std::vector<platform::Ref<platform::GameObject>> CameraPositons;
  // Shown at every change of viewpoint.
  platform::Ref<platform::GameObject> Empty_panel;
  // Seconds of game time before the first change.
  float Delay = 3;
  // The current viewpoint.
  int pos_no = 0;

  void ChangePos();

 protected:
  void onStart() override;
  void onUpdate() override;
  void onTriggerEnter(platform::Collider& other) override;
};

void registerCutScenChangingComponents(platform::Registry& reg);

}  // namespace sniper
