/*
 * Switches two lists of objects on and off in one press, with both lists and the handler exposed
 * through the registration at the end.
 */
#include "world/to_enable_disable.h"

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/scene/registry.h"

namespace sniper {

void ToEnableDisable::OnPressed() {
  for (const auto& o : ToEnable)
    if (platform::GameObject* g = o.get()) g->setActive(true);
  // Runs after the enabling loop, so an object in both lists ends up inactive.
  for (const auto& o : ToDisable)
    if (platform::GameObject* g = o.get()) g->setActive(false);
  engine().log().debug("Button called");
}

void registerToEnableDisableComponents(platform::Registry& reg) {
  reg.component<ToEnableDisable>("ToEnableDisable")
      .field("ToEnable", &ToEnableDisable::ToEnable)
      .field("ToDisable", &ToEnableDisable::ToDisable)
      .op("OnPressed", &ToEnableDisable::OnPressed);
}

}  // namespace sniper
