#include "core/game_settings.h"

#include "core/settings_file.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"

namespace sniper {

GameSettings::GameSettings(platform::Engine& engine) : EngineModule(engine) {}

// A change made after the last frame's end (the run stopped within that frame) is still kept.
GameSettings::~GameSettings() { frameEnd(); }

void GameSettings::start(const Settings& stored, const Settings& inPlay,
                         std::unique_ptr<platform::PrefStore> file) {
  stored_ = stored;
  current_ = inPlay;
  file_ = std::move(file);
  dirty_ = false;
  ++revision_;
  applyToEngine();
}

bool GameSettings::rebind(Action action, platform::Key key, std::string& why) {
  // Only the keys in play can refuse: the stored copy follows them.
  if (!sniper::rebind(current_, action, key, why)) return false;
  stored_.keys = current_.keys;
  changed();
  return true;
}

void GameSettings::changed() {
  ++revision_;
  dirty_ = true;
  applyToEngine();
}

void GameSettings::applyToEngine() {
  engine().app().setQualityLevel(current_.quality);
  engine().module<platform::Audio>().setVolumes(
      {current_.masterVolume, current_.musicVolume, current_.effectsVolume});
}

void GameSettings::frameEnd() {
  if (!dirty_) return;
  dirty_ = false;
  if (!file_) return;
  writeSettings(stored_, *file_);
  file_->flush();
}

}  // namespace sniper
