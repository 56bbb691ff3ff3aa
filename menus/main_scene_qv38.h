// The main menu controller. Its statics carry the menu's state across scene loads.
#pragma once

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class Registry;
}

namespace sniper {

class MainScene_QV38 : public platform::Component {
 public:
  // The live main menu controller, set when it is created; empty once its scene is gone.
  static platform::Ref<MainScene_QV38> instance;
  // The character shown in the carousel.
  static int index;
  // Open the menu on the level selection instead of the main panel (set by Next after a win).
  static bool levelNext;

 protected:
  void onCreate() override;
};

void registerMainSceneComponents(platform::Registry& reg);

}  // namespace sniper
