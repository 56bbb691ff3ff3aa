// The scenes the program can start in, and the commands that need them.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/cli.h"
#include "platform/engine/engine.h"

namespace sniper {

// Adds the shipped build list (when its files are there) and the code demo to the engine.
void registerGameScenes(platform::Engine& engine);

// `sniper check`: returns the exit code. Without paths it checks the assets the game would use.
int runCheck(const std::vector<std::string>& paths, std::ostream& out, std::ostream& err);

}  // namespace sniper
