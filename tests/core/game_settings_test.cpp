// The settings in play: a change applies to the engine at once and reaches the settings file at
// the end of the frame, without the command line's options for this run.
#include <gtest/gtest.h>

#include <memory>

#include "core/game_settings.h"
#include "core/settings_file.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "support/engine_options.h"
#include "support/temp_folder.h"

using namespace sniper;
using platform::Key;

namespace {

// Each test gets its own temporary folder and engine. The folder is declared before the engine
// because the engine's options take its path, and members are destroyed in reverse, so the engine
// ends while the folder object still exists.
class GameSettingsTest : public ::testing::Test {
 protected:
  // What the settings file holds now, read as the next run would.
  Settings onDisk() {
    // A separate store that loads from disk sees only what was really written, so a change still
    // held in memory by the running game does not show up here.
    platform::PrefStore store(folder.path(), log, "settings.json");
    store.load();
    return readSettings(store, log);
  }
  void start(const Settings& stored, const Settings& inPlay) {
    auto file = std::make_unique<platform::PrefStore>(folder.path(), engine.log(), "settings.json");
    file->load();
    // Ownership of the loaded store passes to the game settings, so tests look at the file through
    // onDisk() instead.
    settings().start(stored, inPlay, std::move(file));
  }
  GameSettings& settings() { return engine.module<GameSettings>(); }

  testsupport::TempFolder folder{"sniper-game-settings"};
  platform::Log log;
  platform::Engine engine{testsupport::optionsFor(folder.path())};
};

TEST_F(GameSettingsTest, AChangeAppliesAtOnceAndReachesTheFileAtTheFrameEnd) {
  Settings stored;
  Settings inPlay = stored;
  inPlay.mouseSensitivity = 3;  // --sensitivity 3, for this run only
  start(stored, inPlay);
  EXPECT_EQ(engine.app().qualityLevel(), stored.quality);

  settings().change([](Settings& s) {
    s.quality = 5;
    s.masterVolume = 0.5f;
    s.musicVolume = 0.5f;
    s.reducedMotion = true;
  });
  EXPECT_EQ(engine.app().qualityLevel(), 5);
  // Music plays at master times music: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(engine.module<platform::Audio>().level(platform::AudioChannel::Music), 0.25f);
  EXPECT_FLOAT_EQ(settings().current().mouseSensitivity, 3) << "the run's option stays in play";
  EXPECT_FALSE(onDisk().reducedMotion) << "written at the end of the frame, not before";

  engine.step(1.0 / 60);
  const Settings back = onDisk();
  EXPECT_TRUE(back.reducedMotion);
  EXPECT_EQ(back.quality, 5);
  EXPECT_FLOAT_EQ(back.mouseSensitivity, stored.mouseSensitivity)
      << "the command line's option never reaches the file";

  // The field the command line overrode is now set through change(), so 0.4 replaces the 3 in play
  // and is written as well.
  settings().change([](Settings& s) { s.mouseSensitivity = 0.4f; });
  engine.step(1.0 / 60);
  EXPECT_FLOAT_EQ(onDisk().mouseSensitivity, 0.4f) << "unless the player sets it anew";
}

TEST(GameSettingsEnd, AChangeAfterTheLastFrameEndReachesTheFileWhenTheRunEnds) {
  testsupport::TempFolder folder{"sniper-game-settings"};
  {
    // The engine lives in this inner block and no frame is stepped, so the write has to come by
    // the time the engine is destroyed at the closing brace. The store below must open after that.
    platform::Engine engine{testsupport::optionsFor(folder.path())};
    auto file = std::make_unique<platform::PrefStore>(folder.path(), engine.log(), "settings.json");
    file->load();
    engine.module<GameSettings>().start(Settings{}, Settings{}, std::move(file));
    engine.module<GameSettings>().change([](Settings& s) { s.reducedMotion = true; });
  }
  platform::Log log;
  platform::PrefStore store(folder.path(), log, "settings.json");
  store.load();
  EXPECT_TRUE(readSettings(store, log).reducedMotion);
}

TEST_F(GameSettingsTest, ARebindThatConflictsIsRefusedAndChangesNothing) {
  start(Settings{}, Settings{});
  std::string why;
  // By default M belongs to Map and T to Thermal, so the refused call must leave T in place and
  // fill in the reason.
  EXPECT_FALSE(settings().rebind(Action::Thermal, Key::M, why));
  EXPECT_EQ(why, "M is already bound to Map");
  EXPECT_EQ(settings().current().key(Action::Thermal), Key::T);
  ASSERT_TRUE(settings().rebind(Action::Thermal, Key::G, why)) << why;
  EXPECT_EQ(settings().current().key(Action::Thermal), Key::G);
  engine.step(1.0 / 60);
  EXPECT_EQ(onDisk().key(Action::Thermal), Key::G);
}

}  // namespace
