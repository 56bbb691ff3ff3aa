// Playing in a window. Built from app/frontend/ when the front end is enabled, otherwise from
// no_window.cpp, which says in one line that this build cannot open one.
#pragma once

#include <iosfwd>

#include "app/cli.h"
#include "app/headless_runner.h"

namespace sniper {

// Returns the process exit code. Without a display, says so in one line and suggests
// --headless.
int runWindowed(const RunOptions& options, const SceneRegistrar& registerScenes, std::ostream& out,
                std::ostream& err);

}  // namespace sniper
