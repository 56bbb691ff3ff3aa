// A panel or mark the menu scene shows and hides from its buttons' click lists, for the panel
// switches that no menu controller makes (into the weapon shop and back, a level's selection
// mark).
#pragma once

#include "platform/object/component.h"

namespace platform {
class Registry;
}

namespace sniper {

class MenuPanel final : public platform::Component {
 public:
  void Show();
  void Hide();
};

void registerMenuPanelComponents(platform::Registry& reg);

}  // namespace sniper
