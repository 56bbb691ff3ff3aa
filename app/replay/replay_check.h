// Plays a replay file's checkpoints against the running game: at each checkpoint the game's
// state must hash as recorded; when it does not, the first value that differs is named.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "app/replay/replay_file.h"
#include "platform/engine/engine.h"

namespace sniper {

class ReplayCheck {
 public:
  explicit ReplayCheck(const ReplayFile& file) : file_(file) {}

  // The stored preferences and the settings the recorded run started from, before the first
  // scene loads.
  void begin(platform::Engine& engine);
  // The recorded length of a frame.
  double frameSeconds(std::int64_t frame) const;
  // Checks the checkpoint of `frame`, if there is one. Returns false, with the divergence in
  // `report` ("the replay diverges at frame 120: ..."), when the state differs.
  bool check(std::int64_t frame, platform::Engine& engine, std::string& report);
  // The run stopped at `frame`: true when that is the recorded end and it was checked.
  bool endedWhereRecorded(std::int64_t frame, std::string& report) const;

 private:
  const ReplayFile& file_;
  std::size_t next_ = 0;
  std::map<std::string, std::string, std::less<>> recorded_;
  bool endChecked_ = false;
};

}  // namespace sniper
