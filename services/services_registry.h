// Scene-file names of the service components (analytics, push messages, ads, frame rate).
#pragma once

namespace platform {
class Registry;
}

namespace sniper {

void registerServicesComponents(platform::Registry& reg);

}  // namespace sniper
