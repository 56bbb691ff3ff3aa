/*
 * Offers two operations that buttons can call by name, one clearing the active flag of the
 * referenced panel and the other setting it.
 */
#include "world/panel_off.h"

#include "platform/object/game_object.h"
#include "platform/scene/registry.h"

namespace sniper {

void PanelOff::Panel_Off() { EmptyPanel->setActive(false); }

void PanelOff::Panel_On() { EmptyPanel->setActive(true); }

void registerPanelOffComponents(platform::Registry& reg) {
  reg.component<PanelOff>("PanelOff")
      .field("EmptyPanel", &PanelOff::EmptyPanel)
      .op("Panel_Off", &PanelOff::Panel_Off)
      .op("Panel_On", &PanelOff::Panel_On);
}

}  // namespace sniper
