// The window front end is a module of its own (SDL2, OpenGL, sound), loaded only when a window
// is asked for, so that headless runs, checks and replays never map the window's libraries. Both
// sides are built from the same tree by the same compiler, so the entry takes the program's own
// types.
#pragma once

#include <iosfwd>

#include "app/cli.h"
#include "app/headless_runner.h"

namespace sniper {

using WindowEntry = int(const RunOptions& options, const SceneRegistrar& registerScenes,
                        std::ostream& out, std::ostream& err);

// The one symbol the program looks up in the module, an extern "C" function of that type.
inline constexpr const char* kWindowEntry = "sniper_window_run";

}  // namespace sniper
