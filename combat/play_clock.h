// Who owns the time scale right now. An open pause, failure, time-up or success dialog (or the
// gameplay manager's Paused state) holds the scale where the dialog put it: slow-motion effects
// and the kill cameras leave it alone then, so they never run the game on behind a dialog.
#pragma once

namespace platform {
class Engine;
}

namespace sniper {

// True while a dialog of the mission is open or the gameplay manager is Paused.
bool timeScaleHeld();

// The player asked to skip a kill camera this frame: Space, Return or the left mouse button
// went down, and no dialog holds the game (a click on a dialog is never a skip).
bool killCameraSkipPressed(platform::Engine& engine);

// The player has turned the kill camera off in the settings (preference "KillCameraOff" = 1):
// every shot then resolves at once, as if skipped.
bool killCameraOff(platform::Engine& engine);

// The menu's sound switch has paused all audio: nothing may resume it behind the player's back.
bool soundSwitchedOff();

}  // namespace sniper
