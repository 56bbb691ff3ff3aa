#include "app/registration.h"

#include "app/demo_components.h"
#include "platform/scene/platform_components.h"
#include "platform/scene/registry.h"

namespace sniper {

void registerAllComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  platform::Registry& reg = platform::componentRegistry();
  platform::registerPlatformComponents(reg);
  registerDemoComponents(reg);
}

}  // namespace sniper
