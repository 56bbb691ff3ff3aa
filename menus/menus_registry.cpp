#include "menus/menus_registry.h"

#include "menus/guns_selection.h"
#include "menus/main_scene_qv38.h"

namespace sniper {

void registerMenusComponents(platform::Registry& reg) {
  registerMainSceneComponents(reg);
  registerGunsSelectionComponents(reg);
}

}  // namespace sniper
