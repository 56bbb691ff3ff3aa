#include "combat/cut_scen_changing.h"

#include "platform/scene/registry.h"

namespace sniper {

platform::Ref<Cut_scen_changing> Cut_scen_changing::instance;

void Cut_scen_changing::onStart() { instance = this; }

void registerCutScenChangingComponents(platform::Registry& reg) {
  reg.component<Cut_scen_changing>("Cut_scen_changing");
}

}  // namespace sniper
