// The settings a run plays with: the settings file's, with the options given on the command
// line over them for this run only (they are never written back).
#pragma once

#include <filesystem>

#include "app/cli.h"
#include "app/settings/settings.h"

namespace platform {
class Log;
}

namespace sniper {

// Reads the settings file of the run's folder (app/settings/settings_file.h); a broken value
// is said in `log`. `file`, when given, is set to the file's path.
Settings settingsForRun(const RunOptions& options, platform::Log& log,
                        std::filesystem::path* file = nullptr);

// Writes the window's last size and mode back to the settings file, so the next run opens as
// this one closed; nothing when the command line set them or the run is a replay.
void rememberWindow(const RunOptions& options, WindowMode mode, int width, int height,
                    platform::Log& log);

}  // namespace sniper
