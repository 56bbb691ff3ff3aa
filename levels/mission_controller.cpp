/*
 * Switches a gameplay scene's content to the mission in GlobalScripts::CurrLevelIndex, which the
 * three select methods read afresh on each call. Creation publishes `instance`; onStart then turns
 * the mission's intro set-up on and has the objective handler apply its first lists. The enemy
 * group and the statement wait for their own calls, which the registry also exposes by name.
 */
#include "levels/mission_controller.h"

#include "core/global_scripts.h"
#include "levels/entry_check.h"
#include "levels/objective_handler.h"
#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/random/random.h"
#include "platform/scene/registry.h"

namespace sniper {

void MissionController::onCreate() {
  engine().time().timeScale = 1;
  // ObjectiveHandler::choosePlayer reads this from its own onCreate to store the player, so it has
  // to be set at creation; onStart would be too late.
  instance = this;
}

void MissionController::onStart() { selectlevelIntro(); }

void MissionController::selectlevelIntro() {
  // In mission 3, entry 2 goes off and entry 3 comes on. Mission 0 has no entry before it, so
  // nothing is switched off.
  int i = GlobalScripts::CurrLevelIndex;
  // `i >= 1` rather than `i - 1 >= 0`: a stored mission index of INT_MIN must not overflow.
  if (i >= 1 && hasEntry(*this, "IntroLevels", IntroLevels.size(), i - 1))
    IntroLevels[i - 1]->setActive(false);
  if (hasEntry(*this, "IntroLevels", IntroLevels.size(), i)) IntroLevels[i]->setActive(true);
  if (ObjectiveHandler::instance) ObjectiveHandler::instance->PreObjective();
  else reportProblem(*this, "there is no ObjectiveHandler to set up the first objective");
  engine().time().timeScale = 1;
}

void MissionController::selectlevel() {
  int i = GlobalScripts::CurrLevelIndex;
  if (hasEntry(*this, "EnemyinLevels", EnemyinLevels.size(), i)) EnemyinLevels[i]->setActive(true);
}

void MissionController::selectlevelstart() {
  int i = GlobalScripts::CurrLevelIndex;
  // Beyond the statements the label is simply left alone; a negative index is a broken stored
  // mission and must not read before the array.
  if (i >= static_cast<int>(Levels.size())) return;
  if (hasEntry(*this, "Levels", Levels.size(), i)) missionstatement->setText(Levels[i]);
}

std::string MissionController::GetMissionText(int /*Mission*/) {
  return engine().random().range(0, 3) == 0 ? "Good Work !" : "Nice Work!";
}

void registerMissionControllerComponents(platform::Registry& reg) {
  using M = MissionController;
  reg.component<M>("MissionController")
      .field("EnemyinLevels", &M::EnemyinLevels)
      .field("IntroLevels", &M::IntroLevels)
      .field("Player", &M::Player)
      .field("Levels", &M::Levels)
      .field("missionstatement", &M::missionstatement)
      .op("selectlevelIntro", &M::selectlevelIntro)
      .op("selectlevel", &M::selectlevel)
      .op("selectlevelstart", &M::selectlevelstart)
      .op("GetMissionText", &M::GetMissionText)
      .check([](const M& m, platform::CheckReport& r) {
        // Only the length is compared, since the mission number indexes the list directly: 9
        // entries are reported, 10 or more pass.
        if (m.IntroLevels.size() < kMissionCount)
          r.problem("IntroLevels", "needs an intro set-up for each of missions 0 to 9, has " +
                                       std::to_string(m.IntroLevels.size()));
        if (m.EnemyinLevels.size() < kMissionCount)
          r.problem("EnemyinLevels", "needs an enemy group for each of missions 0 to 9, has " +
                                         std::to_string(m.EnemyinLevels.size()));
      });
}

}  // namespace sniper
