// The gameplay manager's mission state. Stored as a 32-bit integer in scene files.
#pragma once

#include <cstdint>

namespace sniper {

enum class GameStates : std::int32_t {
  None = 0,    // the scene has loaded, play has not begun (cut-scene and intro)
  Start = 1,   // the mission is being played
  Paused = 2,  // frozen: the pause dialog is open, or the mission has ended
};

}  // namespace sniper
