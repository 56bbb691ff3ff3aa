// Intro camera helper of the gameplay scene: remembers the mission being played and shows the
// gameplay manager's play button when it first runs.
#pragma once

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class Registry;
class GameObject;
}  // namespace platform

namespace sniper {

class camcontroller final : public platform::Component {
 public:
  int currentLevel = 0;
  // Scene data the component keeps for the scene's other parts; it reads none of them.
  platform::Ref<platform::GameObject> Maincam, introcam, campoint, camposition;
  int num = 0;

 protected:
  void onStart() override;
};

void registerCamcontrollerComponents(platform::Registry& reg);

}  // namespace sniper
