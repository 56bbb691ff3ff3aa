/*
 * Turns its own object on or off through two scene operations, Show and Hide, and keeps no state
 * itself.
 */
#include "menus/menu_panel.h"

#include "platform/object/game_object.h"
#include "platform/scene/registry.h"

namespace sniper {

void MenuPanel::Show() { gameObject().setActive(true); }

void MenuPanel::Hide() { gameObject().setActive(false); }

void registerMenuPanelComponents(platform::Registry& reg) {
  reg.component<MenuPanel>("MenuPanel").op("Show", &MenuPanel::Show).op("Hide", &MenuPanel::Hide);
}

}  // namespace sniper
