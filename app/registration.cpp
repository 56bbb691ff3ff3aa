#include "app/registration.h"

#include "platform/scene/platform_components.h"
#include "platform/scene/registry.h"

namespace sniper {

void registerAllComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  platform::Registry& reg = platform::componentRegistry();
  platform::registerPlatformComponents(reg);
}

}  // namespace sniper
