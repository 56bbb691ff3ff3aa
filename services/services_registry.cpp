#include "services/services_registry.h"

#include "platform/scene/registry.h"

namespace sniper {

void registerServicesComponents(platform::Registry&) {}

}  // namespace sniper
