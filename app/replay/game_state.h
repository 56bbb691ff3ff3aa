// The game's state as a flat list of named values, for replays: every object's transform and
// active flag and every registered field of its components (the scene writer's view, so health,
// counters and timers are in), the render settings, the clocks and the time scale, and every
// stored preference. Values are text, written exactly (floats to round-trip precision), so two
// runs of the same build compare value by value.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"

namespace sniper {

// Names as "Canvas/PausePanel active", "Enemy#2:CharacterHealth.health" (the third object
// of that path is "#2"), "time.scale", "pref.cashin"; in scene order.
using GameState = std::vector<std::pair<std::string, std::string>>;

GameState captureGameState(platform::Engine& engine);

// FNV-1a over every name and value, in order.
std::uint64_t hashGameState(const GameState& state);

}  // namespace sniper
