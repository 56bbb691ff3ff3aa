// Playing in a window. With the front end built, window_loader.cpp loads its module (built from
// app/frontend/) and runs it; otherwise no_window.cpp says in one line that this build cannot
// open one.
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
