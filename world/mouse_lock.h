// Hides the cursor while a mission is being played, so the mouse aims. It never hides it in a
// menu, before play starts, while paused or while a mission dialog is open: the player needs
// the pointer there. A cursor it hid comes back as soon as play stops.
#pragma once

#include "platform/object/component.h"

namespace platform {
class Registry;
}

namespace sniper {

class MouseLock final : public platform::Component {
 public:
  // Whether a mission is being played right now, with no dialog open.
  static bool playing();

 protected:
  void onUpdate() override;
  void onDisable() override;

 private:
  bool hidden_ = false;
};

void registerMouseLockComponents(platform::Registry& reg);

}  // namespace sniper
