#include "app/settings/run_settings.h"

#include <cstdlib>

#include "app/product.h"
#include "core/game_settings.h"
#include "core/settings_file.h"
#include "platform/app/data_dirs.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"

namespace sniper {

namespace {

// A run that names its data folder keeps its settings there too.
std::filesystem::path settingsDirFor(const RunOptions& options,
                                     const std::filesystem::path* dataDir) {
  const char* envData = std::getenv("SNIPER_DATA_DIR");
  if (options.dataDir || (envData && *envData))
    return resolveSettingsDir(dataDir ? *dataDir
                                      : platform::resolveDataDir(kProduct, options.dataDir));
  return resolveSettingsDir(std::nullopt);
}

bool given(const RunOptions& o, const char* flag) { return o.given.count(flag) > 0; }

}  // namespace

std::unique_ptr<platform::PrefStore> openSettingsFile(const RunOptions& options, platform::Log& log,
                                                      const std::filesystem::path* dataDir) {
  auto store =
      std::make_unique<platform::PrefStore>(settingsDirFor(options, dataDir), log, "settings.json");
  store->load();
  return store;
}

Settings settingsForRun(const RunOptions& options, platform::Log& log,
                        std::filesystem::path* file) {
  std::unique_ptr<platform::PrefStore> store = openSettingsFile(options, log);
  if (file) *file = store->path();
  return withRunOptions(readSettings(*store, log), options);
}

Settings withRunOptions(Settings s, const RunOptions& options) {
  if (given(options, "--sensitivity")) s.mouseSensitivity = options.mouseSensitivity;
  if (given(options, "--invert-y")) s.invertY = true;
  if (given(options, "--fullscreen")) s.windowMode = WindowMode::Fullscreen;
  if (given(options, "--width")) s.width = options.width;
  if (given(options, "--height")) s.height = options.height;
  if (given(options, "--mute")) s.masterVolume = 0;
  return s;
}

void rememberWindow(const RunOptions& options, WindowMode mode, int width, int height,
                    GameSettings& settings) {
  if (options.replay || given(options, "--width") || given(options, "--height") ||
      given(options, "--fullscreen"))
    return;
  // Through the settings in play, so that a change the player made in the last frame and still
  // to be written goes to the file with it, and neither write undoes the other.
  settings.change([&](Settings& s) {
    s.windowMode = mode;
    if (mode == WindowMode::Windowed && width > 0 && height > 0) {
      s.width = width;
      s.height = height;
    }
  });
}

}  // namespace sniper
