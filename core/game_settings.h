// The settings in play. A run starts them from the settings file with the command line's options
// on top; the settings screens change them, and each change reaches the file at the end of the
// frame. Every part of the game a setting steers reads it here when it needs it, so a change
// shows on the next frame: the keys of the player controller, the camera's field of view and
// scoped aim, the volumes, the quality level, subtitles, reduced motion; the window reads the
// rest (sensitivity, invert Y, mode, vsync, resolution scale).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/settings.h"
#include "platform/engine/module.h"
#include "platform/prefs/pref_store.h"

namespace sniper {

class GameSettings : public platform::EngineModule {
 public:
  explicit GameSettings(platform::Engine& engine);
  ~GameSettings() override;

  const Settings& current() const { return current_; }
  // Bumped by every change, so a reader can tell that something moved.
  std::uint64_t revision() const { return revision_; }

  // The run's start: `stored` as the file holds them (written back on a change), `inPlay` with
  // the command line's options on top. Without a file changes last for this run only.
  void start(const Settings& stored, const Settings& inPlay,
             std::unique_ptr<platform::PrefStore> file);

  // The player's own choices: applied in play and to the stored copy, so an option given on
  // the command line for this run reaches the file only when the player sets it anew.
  template <class Edit>
  void change(Edit edit) {
    edit(current_);
    edit(stored_);
    changed();
  }
  // Binds `key` to `action` in play and in the file; refused (false, with `why`) when another
  // action has it.
  bool rebind(Action action, platform::Key key, std::string& why);

  void frameEnd() override;

 private:
  void changed();
  void applyToEngine();

  Settings stored_;
  Settings current_;
  std::unique_ptr<platform::PrefStore> file_;
  std::uint64_t revision_ = 0;
  bool dirty_ = false;
};

}  // namespace sniper
