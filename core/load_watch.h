// Leaving a scene without stranding the player. A scene load asked for is applied at the end of
// a frame, and a load that replaces the scene ends every component and routine of it; when the
// load cannot happen (no such scene, or a scene that fails to build) the old scene goes on and
// the engine logs why. So a routine started next to the request that is still running once the
// request has been applied knows the load failed, and can put the screen back as it was.
#pragma once

#include <functional>

#include "platform/time/routine.h"

namespace platform {
class Scenes;
}

namespace sniper {

// Waits until no load is asked for any more, then runs `restore`: start it on a component of the
// scene being left, right after asking for the load.
platform::Routine restoreIfStillHere(platform::Scenes& scenes, std::function<void()> restore);

}  // namespace sniper
