// `sniper replay FILE [--window]`: plays a recorded run again from its file and checks that it
// plays the same, in a data folder of its own so the player's progress is never touched.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "app/cli.h"
#include "app/headless_runner.h"

namespace sniper {

using Runner =
    std::function<int(const RunOptions&, const SceneRegistrar&, std::ostream&, std::ostream&)>;

// Returns the exit code: 0 when the replay played as recorded, 1 when the file is bad or the
// replay diverged (said in one line on `err`). `window` plays it through `windowRunner`.
int runReplay(const std::string& path, bool window, const SceneRegistrar& registerScenes,
              const Runner& windowRunner, std::ostream& out, std::ostream& err);

}  // namespace sniper
