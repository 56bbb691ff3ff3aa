#include "platform/scene/platform_components.h"

#include "platform/scene/registry.h"

namespace platform {

void registerPlatformComponents(Registry& reg) {
  (void)reg;
}

}  // namespace platform
