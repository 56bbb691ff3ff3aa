// The objective records scenes fill in: per mission a Level with its ordered objectives, each
// with the enemies and objects that belong to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/object/ref.h"
#include "platform/object/template.h"

namespace platform {
class GameObject;
class Registry;
}  // namespace platform

namespace sniper {

// Only Kill and Rescue change anything; every other value plays as Secure.
enum class ObjectiveTypes : std::int32_t { Secure = 0, Kill = 1, Rescue = 2 };

// One enemy or object of an objective.
struct AssociatedObject {
  // Leaving the objective destroys the copy (or hides AObject); also what Pauseenemies hides.
  bool DisableOnNext = false;
  // When set, a copy of it is made as the objective starts.
  platform::TemplateRef Prefab;
  // With a template: where the copy stands (the first objective replaces it with a free enemy
  // spot). Without one: the object itself, shown as the objective starts.
  platform::Ref<platform::GameObject> AObject;
  // The copy made from Prefab.
  platform::Ref<platform::GameObject> Instanced;
};

struct Objective {
  ObjectiveTypes type = ObjectiveTypes::Secure;
  // Moves the player to a new vantage point as the objective starts.
  bool SwitchPlayer = false;
  // Editor reference; the move does not use it.
  platform::Ref<platform::GameObject> PositionRef;
  // Applies the two lists below as the objective starts.
  bool Use = false;
  std::vector<platform::Ref<platform::GameObject>> AsociatedObjectsToEnable;
  std::vector<platform::Ref<platform::GameObject>> AsociatedObjectsToDisable;
  // For a kill objective, its length is the number of enemies to kill.
  std::vector<AssociatedObject> AsociatedObjects;
};

// A mission's objectives; SwitchPlayer, PositionRef and Name are for the editor only.
struct Level {
  bool SwitchPlayer = false;
  platform::Ref<platform::GameObject> PositionRef;
  std::string Name;
  std::vector<Objective> All;
};

void registerObjectiveRecords(platform::Registry& reg);

}  // namespace sniper
