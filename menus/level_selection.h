// The level selection panel: one button per level, locked beyond the highest unlocked level,
// optionally grouped into missions; a pick becomes the mission to play and Start loads it.
#pragma once

#include <vector>

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class Button;
class GameObject;
class Registry;
}  // namespace platform

namespace sniper {

class LevelSelection final : public platform::Component {
 public:
  using ObjectRef = platform::Ref<platform::GameObject>;

  // Entry i is level i: a Button and an Animator, child 0 the open look, child 1 the locked
  // look, child 4 the selection mark.
  std::vector<ObjectRef> Levels;
  platform::Ref<platform::Button> Start_button;
  bool IsMissionBased = false;
  std::vector<ObjectRef> Missions;
  std::vector<ObjectRef> MissionLocks;
  std::vector<ObjectRef> LevelsContainer;
  // Per mission, the level index the player must be beyond for the next mission to open.
  std::vector<int> LevelsMissionWise;
  // Entry 0: title of the mission list; entry 1: title while a mission's levels are shown.
  std::vector<ObjectRef> titleTxt;
  ObjectRef BackMain;
  ObjectRef BackMissions;

  void Start_();
  void SelectLevel(int index);
  void Start_Game();
  void Backtomain();
  void SelectMission(int index);
  void OnBackToMissions();

  int unlockedLevels() const { return UnlockedLevels; }
  int unlockedMissions() const { return UnlockedMissions; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  void clearSelectionMarks();
  void animateNewestLevel(bool on);
  void hideMenuCharacter();

  int UnlockedLevels = 0;
  int UnlockedMissions = 0;
};

void registerLevelSelectionComponents(platform::Registry& reg);

}  // namespace sniper
