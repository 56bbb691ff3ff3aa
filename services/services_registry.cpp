#include "services/services_registry.h"

#include "services/messaging_initial.h"

namespace sniper {

void registerServicesComponents(platform::Registry& reg) {
  registerMessagingInitialComponents(reg);
}

}  // namespace sniper
