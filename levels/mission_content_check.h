// Checks of the missions' content that a scene must keep for every mission to
// be playable: every objective has something that ends it, the scripted steps
// find the objectives they speak of, checkpoints stand where the player is put,
// every mission object has the blast control's Mission_OBJ entry of its mission,
// and the enemies stand where the player can sense them from a vantage point
// (what stands in the way is checked on the built level: sight_lines.h).
#pragma once

namespace platform {
class CheckReport;
}

namespace sniper {

class ObjectiveHandler;

// How far the HUD's target sensing reaches, in world units.
inline constexpr float kSensingRange = 40;
// Eye above a vantage point and aim point above an enemy's feet, in world
// units.
inline constexpr float kEyeHeight = 1.6f;
inline constexpr float kChestHeight = 1.2f;

void checkMissionContent(const ObjectiveHandler &handler, platform::CheckReport &report);

}  // namespace sniper
