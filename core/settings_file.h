// The settings file, "settings.json": a preference store of its own, so it is written with the
// same durable, atomic rule as the progress (temporary file, flush, rename, flush of the folder)
// and a broken file is set aside. It lives where the desktop keeps settings,
// $XDG_CONFIG_HOME/sniper (~/.config/sniper), or in the data folder when a run names one
// (--data-dir, $SNIPER_DATA_DIR), so that such a run never touches the player's own settings.
//
// Values are stored as text or whole numbers under names such as "aim.sensitivity",
// "keys.Fire", "video.windowMode"; a value that is missing reads as its default, and one that is
// broken or out of range reads as its default with a log line naming it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "core/settings.h"

namespace platform {
class Log;
class PrefStore;
}  // namespace platform

namespace sniper {

// The folder of the settings file for a run given (or not) its own data folder.
std::filesystem::path resolveSettingsDir(const std::optional<std::filesystem::path>& runDataDir,
                                         std::error_code* error = nullptr);

Settings readSettings(const platform::PrefStore& store, platform::Log& log);
void writeSettings(const Settings& settings, platform::PrefStore& store);

}  // namespace sniper
