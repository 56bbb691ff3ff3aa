/*
 * Passes the registry on to each module's own register function, physics first and then
 * navigation.
 */
#include "platform/scene/platform_components.h"

#include "platform/nav/nav_registry.h"
#include "platform/physics/physics_registry.h"
#include "platform/scene/registry.h"

namespace platform {

void registerPlatformComponents(Registry& reg) {
  registerPhysicsComponents(reg);
  registerNavComponents(reg);
  (void)reg;
}

}  // namespace platform
