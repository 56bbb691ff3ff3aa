// A small scene built in code that shows the engine at work without any asset: a shooter picks
// random targets on a timer, hits lower their health through messages, the last kill plays in
// slow motion through a routine on real time, and the run count is kept in the preferences.
#pragma once

#include "platform/engine/engine.h"

namespace sniper {

// Adds the scene "code_demo" to the engine's build list and returns its build index.
int addCodeDemoScene(platform::Engine& engine);

}  // namespace sniper
