// The delays and global time scales of a mission's pause and end, named once for every component
// that pauses or ends a mission. Delays are seconds of scaled game time: they stretch with the
// time scale in force (a success delay of 5 s takes 500 s of real time at the pause scale).
#pragma once

namespace sniper::missiontiming {

// From the cause of a failure to the failure dialog.
inline constexpr float kTimeUpFailDelay = 1.0f;
inline constexpr float kCivilianHitFailDelay = 3.0f;  // a civilian or an animal shot
inline constexpr float kPlayerDeathFailDelay = 0.9f;
// From a win to the success dialog; the bullet-time shot opens it this long after its start.
inline constexpr float kSuccessDelay = 5.0f;
inline constexpr float kBulletTimeSuccessDelay = 8.0f;

// Global time scales. Play runs at 1.
inline constexpr double kPausedTimeScale = 0.01;  // the pause and the failure dialogs
// What the pause tap sets before the pause dialog raises it to kPausedTimeScale: a paused game
// runs at 0.01, and the tap's own value is kept as the game has it.
inline constexpr double kPauseTapTimeScale = 0.001;
inline constexpr double kTimeUpTimeScale = 0;
inline constexpr double kKillCameraTimeScale = 0.35;
inline constexpr double kPlayerDeathTimeScale = 0.3;

}  // namespace sniper::missiontiming
