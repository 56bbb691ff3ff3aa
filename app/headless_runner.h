// Runs the game without a window: fixed 1/60 s frames as fast as the machine allows, so that
// the same seed, frames and input script always give the same output, log and progress.
#pragma once

#include <functional>
#include <iosfwd>

#include "app/cli.h"
#include "platform/engine/engine.h"

namespace sniper {

constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;

// Registers the scenes the game can start in (the shipped build list and the code demo).
using SceneRegistrar = std::function<void(platform::Engine&)>;

// Returns the process exit code. Everything the game logs is printed to `out`, one line each
// with its frame number, followed by a summary; wall-clock figures only with --stats.
int runHeadless(const RunOptions& options, const SceneRegistrar& registerScenes, std::ostream& out,
                std::ostream& err);

}  // namespace sniper
