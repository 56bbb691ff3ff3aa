// The settings a run plays with: the settings file's, with the options given on the command
// line over them for this run only (they are never written back).
#pragma once

#include <filesystem>
#include <memory>

#include "app/cli.h"
#include "core/settings.h"

namespace platform {
class Log;
class PrefStore;
}  // namespace platform

namespace sniper {

class GameSettings;

// The settings file of the run's folder, loaded (core/settings_file.h). `dataDir`, when given,
// is the run's data folder as the caller already resolved (and checked) it.
std::unique_ptr<platform::PrefStore> openSettingsFile(
    const RunOptions& options, platform::Log& log, const std::filesystem::path* dataDir = nullptr);
// `stored` with the command line's options over it.
Settings withRunOptions(Settings stored, const RunOptions& options);

// Reads the settings file of the run's folder (core/settings_file.h); a broken value
// is said in `log`. `file`, when given, is set to the file's path.
Settings settingsForRun(const RunOptions& options, platform::Log& log,
                        std::filesystem::path* file = nullptr);

// Changes the settings to the window's last size and mode, which reach the settings file with
// the run's end, so the next run opens as this one closed; nothing when the command line set
// them or the run is a replay.
void rememberWindow(const RunOptions& options, WindowMode mode, int width, int height,
                    GameSettings& settings);

}  // namespace sniper
