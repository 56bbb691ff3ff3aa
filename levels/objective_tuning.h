// The enemies' perception and distance settings that objectives give their enemy copies: the
// defaults of every copy, and the per-mission tables that retune chosen enemies.
#pragma once

#include <optional>
#include <span>

namespace sniper {

class AIController;

// Settings to write; the ones left empty keep what the controller has. World units.
struct AiSettings {
  std::optional<float> sight, notice, friendHurt, minStand, maxStand;
};

void applyAiSettings(AIController& ai, const AiSettings& settings);

// Every copy made as a mission's first objective starts.
AiSettings firstObjectiveDefaults(int mission);
// Every copy made by the switch to a later objective.
AiSettings laterObjectiveDefaults(int mission);

// "Retune enemy `enemy` of objective `objective` when objective `when` starts."
struct TuningEntry {
  int mission;
  int when;
  int objective;
  int enemy;
  AiSettings settings;
};

// The retuning of the first objective's copies (`when` and `objective` are 0), every mission.
std::span<const TuningEntry> firstObjectiveTuning();
// The retuning as later objectives start, every mission.
std::span<const TuningEntry> laterObjectiveTuning();

}  // namespace sniper
