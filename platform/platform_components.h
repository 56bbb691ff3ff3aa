// The engine layer's component registrations, in one call for the program's start. It sits at
// the top of platform/, above every module it names: no module of the engine includes it.
#pragma once

namespace platform {

class Registry;

// Registers every component, record, enumeration, asset kind and settings block of the engine
// layer (physics, navigation, presentation, ...): one call per module. The order does not
// matter; field types are looked up when a file is read.
void registerPlatformComponents(Registry& reg);

}  // namespace platform
