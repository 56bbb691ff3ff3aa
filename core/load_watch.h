// Leaving a scene without stranding the player. A scene load asked for in a frame replaces the
// scene, and with it every component and routine of it, at the end of that frame; when the
// load cannot happen (no such scene, or a scene that fails to build) the old scene goes on and
// the engine logs why. So a routine started next to the request that is still running on the
// next frame knows the load failed, and can put the screen back as it was.
#pragma once

#include <functional>

#include "platform/time/routine.h"

namespace sniper {

// Waits one frame, then runs `restore`: start it on a component of the scene being left, in the
// frame the load is asked for.
platform::Routine restoreIfStillHere(std::function<void()> restore);

}  // namespace sniper
