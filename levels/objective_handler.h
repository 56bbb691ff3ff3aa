// The mission itself: sets up the first objective when the level intro ends (its enemies on
// free enemy spots, their AI settings, the countdown from their number), counts kills on the
// HUD, and moves on to the next objective when a checkpoint, a mission object or a scripted
// step says so. Between two objectives a full-screen overlay fades in, the scene content is
// swapped while the screen is covered, and the overlay fades out. When the last objective is
// done the gameplay manager is told of the win.
//
// One per gameplay scene, on the same object as the layout generator (LevelsContoller), and
// created after the mission controller, which holds the player character it picks.
#pragma once

#include <string>
#include <vector>

#include "levels/objective_records.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace platform {
class GameObject;
class Registry;
class Transform;
}  // namespace platform

namespace sniper {

class ObjectiveHandler final : public platform::Component {
 public:
  // The scene's objective handler, from its creation; empty once its scene is gone.
  static inline platform::Ref<ObjectiveHandler> instance;

  // By mission index: the missions' objective lists.
  std::vector<Level> AllObjectives;
  // Overlay faded between objectives; its alpha is the fade's state (1 per second each way).
  platform::Ref<platform::Image> toFade;
  int currentLevel = 0;
  // The current objective of the mission's list.
  int Progress = 0;
  // Enemies of the current kill objective still alive.
  int Enemies = 0;
  // The highlighted message; its parent object is what is shown and hidden.
  platform::Ref<platform::Text> lastcheckpointtext;
  // The two selectable player characters ("Selection" 0 and 1).
  platform::Ref<platform::GameObject> players, players1;
  // The HUD's kill counter, "killed/total".
  platform::Ref<platform::Text> killedEnemies;
  int TotalEnemies = 0;
  int KilledEnem = 0;
  // Editor-only.
  std::vector<int> LevelsOrder;
  std::vector<platform::Ref<platform::GameObject>> missionobj;

  void PreObjective();
  void InitObjeiveMech();
  void CalculateLevelTime();
  void EnemyKilled();
  void Progressed();
  // The switch to objective `Progress` under the overlay, for a caller that has raised
  // `Progress` itself (the bullet-time shot's arrival).
  void FadeToNextObjective();
  void level_caseScenerio();
  // Moves the player to a random vantage point of the layout; `Position` is not used.
  void SwitchPlayerPosition(platform::Transform* Position);
  void checklastobjective(std::string text);
  void settextontext(std::string settext);
  void on_highlightedtext();
  void off_highlightedtext();
  void Pauseenemies();
  void Resumeenemies();
  void FadingIn();
  void FadingOut();
  void OutOfViewProcess();

  // True once the first objective is set up; nothing fades before.
  bool started() const { return Started; }
  // An objective switch is under way (overlay fading in, or out again).
  bool fadingNow() const { return fading; }

 protected:
  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

 private:
  void choosePlayer(int selection);
  // The objective `index` of the current mission, or nullptr after an error line.
  Objective* objectiveAt(int index);
  // The current mission's objective count, or -1 after an error line.
  int objectiveCount();
  void applyLists(const Objective& objective);
  void showKillCount();
  void createFirstObjectiveEnemies(Objective& first);
  void createLaterObjectiveContent(Objective& current);
  void leaveObjective(Objective& previous);
  void applyTuning(bool firstObjective, int when);
  void setCarrying(bool carry);
  void finishMission();

  bool Started = false;
  bool fading = false, fadeIn = false, fadeOut = false;
  platform::Ref<platform::GameObject> Player;
  int w = 0;
};

void registerObjectiveHandlerComponents(platform::Registry& reg);

}  // namespace sniper
