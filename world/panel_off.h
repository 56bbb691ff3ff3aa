// Button handlers that hide and show one panel.
#pragma once

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class Registry;
class GameObject;
}  // namespace platform

namespace sniper {

class PanelOff final : public platform::Component {
 public:
  platform::Ref<platform::GameObject> EmptyPanel;

  void Panel_Off();
  void Panel_On();
};

void registerPanelOffComponents(platform::Registry& reg);

}  // namespace sniper
