#include "menus/guns_selection.h"

#include "platform/scene/registry.h"

namespace sniper {

int Guns_Selection::p_no = 0;
int Guns_Selection::g_no = 0;
int Guns_Selection::r_no = 0;

void registerGunsSelectionComponents(platform::Registry& reg) {
  reg.component<Guns_Selection>("Guns_Selection");
}

}  // namespace sniper
