// State shared by every scene for the whole run: the mission the menu chose and whether play
// is running. Nothing resets these on a scene load; the gameplay scene's components clear
// GameStarted and timeOver themselves when it starts.
#pragma once

namespace sniper {

// The missions the game's content covers: 0 to kMissionCount - 1. Every per-mission table that
// the scenes fill in (cut-scenes, intro set-ups, enemy groups, briefings, objectives) has at
// least this many entries.
inline constexpr int kMissionCount = 10;

struct GlobalScripts {
  GlobalScripts() = delete;

  // The mission chosen or being played, from 0. The gameplay scene picks its content by it.
  static int CurrLevelIndex;
  // Play is running; the mission countdown only counts while it is set.
  static bool GameStarted;
  // The countdown reached zero in the current gameplay scene.
  static bool timeOver;
};

}  // namespace sniper
