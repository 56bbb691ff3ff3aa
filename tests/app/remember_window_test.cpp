// The window's mode and size as the player left it reach the settings file with the run's last
// changes, so the next run opens as this one closed; a run whose command line set them leaves
// the file's own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/settings/run_settings.h"
#include "core/game_settings.h"
#include "core/settings_file.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "support/engine_options.h"
#include "support/temp_folder.h"

using namespace sniper;

namespace {

struct Closing {
  const char* name;
  std::vector<std::string> given;  // the command line's window options
  WindowMode mode;
  int width, height;
  // What the next run reads.
  WindowMode keptMode;
  int keptWidth, keptHeight;
};

class RememberWindowTest : public ::testing::TestWithParam<Closing> {
 protected:
  RememberWindowTest() {
    options.dataDir = folder.path().string();
    Settings before;
    before.width = 800;
    before.height = 600;
    platform::Log log;
    std::unique_ptr<platform::PrefStore> file = openSettingsFile(options, log);
    writeSettings(before, *file);
    file->flush();
  }
  Settings onDisk() {
    platform::Log log;
    return readSettings(*openSettingsFile(options, log), log);
  }

  testsupport::TempFolder folder{"sniper-remember-window"};
  RunOptions options;
};

TEST_P(RememberWindowTest, TheFileKeepsTheWindowAsItClosedAndTheLastChange) {
  const Closing& c = GetParam();
  for (const std::string& flag : c.given) options.given.insert(flag);
  {
    platform::Engine engine{testsupport::optionsFor(folder.path())};
    std::unique_ptr<platform::PrefStore> file = openSettingsFile(options, engine.log());
    const Settings stored = readSettings(*file, engine.log());
    auto& settings = engine.module<GameSettings>();
    settings.start(stored, withRunOptions(stored, options), std::move(file));
    engine.step(1.0 / 60);
    // Set in the run's last frame: still to be written when the window closes.
    settings.change([](Settings& s) { s.musicVolume = 0.3f; });
    rememberWindow(options, c.mode, c.width, c.height, settings);
  }
  const Settings back = onDisk();
  EXPECT_EQ(back.windowMode, c.keptMode);
  EXPECT_EQ(back.width, c.keptWidth);
  EXPECT_EQ(back.height, c.keptHeight);
  EXPECT_FLOAT_EQ(back.musicVolume, 0.3f) << "the player's last change is kept beside it";
}

INSTANTIATE_TEST_SUITE_P(
    Closings, RememberWindowTest,
    ::testing::Values(
        Closing{
            "Borderless", {}, WindowMode::Borderless, 1920, 1080, WindowMode::Borderless, 800, 600},
        Closing{"Windowed", {}, WindowMode::Windowed, 1024, 640, WindowMode::Windowed, 1024, 640},
        Closing{"SetOnTheCommandLine",
                {"--fullscreen", "--width"},
                WindowMode::Fullscreen,
                1600,
                900,
                WindowMode::Windowed,
                800,
                600}),
    [](const auto& closing) { return std::string(closing.param.name); });

}  // namespace
