// Records a run as a replay file (app/replay/replay_file.h) while it is played: the start, every
// frame's input as the engine saw it, frame lengths other than 1/60 s, and checkpoints of the
// game's state. Lines go to the file as they are made, so a long run holds little in memory.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/replay/game_state.h"
#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"

namespace sniper {

struct RecordStart {
  std::uint64_t seed = 1;
  std::string scene;
  bool autoplay = false;
  int every = 60;
  int mission = -1;  // -1: the stored progress chose it
};

class ReplayRecorder {
 public:
  // Opens `path` for writing; on failure returns nothing and sets `error`.
  static std::unique_ptr<ReplayRecorder> open(const std::string& path, std::string& error);

  // Before the first scene loads: the run's start and the preferences it starts from.
  void begin(const RecordStart& start, platform::Engine& engine);
  // After the first scene has loaded (frame 0) and after each frame's step.
  void afterLoad(platform::Engine& engine);
  void afterFrame(std::int64_t frame, double seconds, platform::Engine& engine);
  // The last frame: its checkpoint and the end line. Returns false (and sets `error`) when the
  // file could not be written completely.
  bool finish(std::int64_t frame, platform::Engine& engine, std::string& error);

 private:
  ReplayRecorder(std::string path, std::ofstream out)
      : path_(std::move(path)), out_(std::move(out)) {}
  void writeEntries(const char* kind, const std::vector<platform::PrefStore::Entry>& entries);
  void recordInput(std::int64_t frame, const platform::Input& input);
  void checkpoint(std::int64_t frame, platform::Engine& engine, const char* kind);

  std::string path_;
  std::ofstream out_;
  int every_ = 60;
  std::int64_t lastCheckpoint_ = -1;
  GameState last_;
  std::array<bool, static_cast<std::size_t>(platform::Key::Count)> keys_{};
  platform::Input::AxisValues axes_;
  platform::Vec2 pointer_;
  platform::Vec2 screen_;
};

}  // namespace sniper
