// The engine layer's component registrations, in one call for the program's start.
#pragma once

namespace platform {

class Registry;

// Registers every component, record, enumeration, asset kind and settings block of the engine
// layer (physics, presentation, ...). Each module adds the call to its own register function
// here, one line per module.
void registerPlatformComponents(Registry& reg);

}  // namespace platform
