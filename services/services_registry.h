// Scene-file names of the service components (analytics and push messages).
#pragma once

namespace platform {
class Registry;
}

namespace sniper {

void registerServicesComponents(platform::Registry& reg);

}  // namespace sniper
