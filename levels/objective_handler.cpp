/*
 * Drives a mission through its list of objectives, with Progress as the index of the current one.
 * InitObjeiveMech sets the countdown, creates the first enemies and lets fades run. EnemyKilled
 * then counts down to the last-kill shot, while Progressed raises the index and either starts a
 * fade or ends the mission. Three flags hold the fade's state, and onUpdate acts on them.
 * Objectives are looked up through objectiveAt, whose nullptr for an index outside the lists has
 * to be tested.
 */
#include "levels/objective_handler.h"

#include "character/ai_controller.h"
#include "character/character_motor.h"
#include "combat/slow_motion_eft.h"
#include "core/game_manager_qv38.h"
#include "core/global_scripts.h"
#include "core/pref_keys.h"
#include "levels/entry_check.h"
#include "levels/levels_contoller.h"
#include "levels/mission_controller.h"
#include "levels/objective_tuning.h"
#include "levels/timer.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/prefs/pref_store.h"

namespace sniper {

using platform::GameObject;

namespace {

// Seconds of countdown each enemy of the first objective is worth.
float secondsPerEnemy(int mission) {
  // CalculateLevelTime multiplies this by the enemy count: 5 enemies give 600 seconds in mission 5
  // and 500 in mission 6.
  if (mission <= 5) return 120;
  if (mission <= 10) return 100;
  return 80;
}

platform::Transform* transformOf(const platform::Ref<GameObject>& o) {
  return o ? &o->transform() : nullptr;
}

AIController* aiOf(GameObject& copy) { return copy.getComponentInChildren<AIController>(true); }

}  // namespace

// ---- Lifecycle ------------------------------------------------------------------------------

void ObjectiveHandler::onCreate() {
  choosePlayer(engine().prefs().getInt(prefkeys::Selection, 0));
  instance = this;
  currentLevel = GlobalScripts::CurrLevelIndex;
}

// "Selection" 0 plays the first character and 1 the second; any other value keeps whatever
// player the mission controller already holds.
void ObjectiveHandler::choosePlayer(int selection) {
  MissionController* mission = MissionController::instance.get();
  if (!mission) {
    reportProblem(*this, "no MissionController was created before it, so no player is chosen");
    return;
  }
  if (selection == 0 || selection == 1) {
    const platform::Ref<GameObject>& chosen = selection == 0 ? players : players1;
    mission->Player = chosen;
    if (chosen) chosen->setActive(true);
    else reportProblem(*this, selection == 0 ? "players is not set" : "players1 is not set");
  }
  // Also reached for other selections, so a player the controller already holds is taken over.
  // While Player is empty, SwitchPlayerPosition does nothing.
  if (mission->Player) Player = mission->Player;
}

// InitObjeiveMech sets this to true, so it has to run after onStart; otherwise onUpdate would
// return early and no fade would move.
void ObjectiveHandler::onStart() { Started = false; }

void ObjectiveHandler::onUpdate() {
  if (!Started || !fading) return;
  if (fadeIn) FadingIn();
  else if (fadeOut) FadingOut();
}

// ---- Objective data -------------------------------------------------------------------------

Objective* ObjectiveHandler::objectiveAt(int index) {
  if (!hasEntry(*this, "AllObjectives", AllObjectives.size(), currentLevel)) return nullptr;
  std::vector<Objective>& all = AllObjectives[static_cast<std::size_t>(currentLevel)].All;
  auto array = [this] { return "AllObjectives[" + std::to_string(currentLevel) + "].All"; };
  if (!hasEntry(*this, array, all.size(), index)) return nullptr;
  // Points into the vector itself, so changes reach the stored objective, and the pointer is valid
  // only until the list is resized.
  return &all[static_cast<std::size_t>(index)];
}

int ObjectiveHandler::objectiveCount() {
  // -1 keeps a missing mission apart from an empty list: Progressed stops on -1, but would go on
  // to finish the mission on 0.
  if (!hasEntry(*this, "AllObjectives", AllObjectives.size(), currentLevel)) return -1;
  return static_cast<int>(AllObjectives[static_cast<std::size_t>(currentLevel)].All.size());
}

void ObjectiveHandler::applyLists(const Objective& objective) {
  // Enabling comes first, so an object named in both lists ends up inactive.
  for (const auto& o : objective.AsociatedObjectsToEnable)
    if (o) o->setActive(true);
  for (const auto& o : objective.AsociatedObjectsToDisable)
    if (o) o->setActive(false);
}

void ObjectiveHandler::showKillCount() {
  killedEnemies->setText(std::to_string(KilledEnem) + "/" + std::to_string(TotalEnemies));
}

// ---- First objective ------------------------------------------------------------------------

void ObjectiveHandler::PreObjective() {
  Progress = 0;
  Objective* first = objectiveAt(0);
  if (first && first->Use) applyLists(*first);
}

void ObjectiveHandler::InitObjeiveMech() {
  Progress = 0;
  Started = true;
  currentLevel = GlobalScripts::CurrLevelIndex;
  Objective* first = objectiveAt(0);
  // Has to come before CalculateLevelTime, which multiplies Enemies. For another objective type
  // the number is left as it was.
  if (first && first->type == ObjectiveTypes::Kill)
    Enemies = static_cast<int>(first->AsociatedObjects.size());
  CalculateLevelTime();
  if (first) {
    createFirstObjectiveEnemies(*first);
    // Follows the creation of the enemies because it needs their copies, and because its settings
    // have to land on top of the defaults given there.
    applyTuning(true, 0);
    if (first->SwitchPlayer) SwitchPlayerPosition(transformOf(first->PositionRef));
    if (first->Use) applyLists(*first);
  }
  TotalEnemies = Enemies;
  showKillCount();
}

void ObjectiveHandler::CalculateLevelTime() {
  if (!Timer::timemanager) {
    reportProblem(*this, "there is no Timer to give the countdown to");
    return;
  }
  Timer::timemanager->time = static_cast<float>(Enemies) * secondsPerEnemy(currentLevel);
}

void ObjectiveHandler::createFirstObjectiveEnemies(Objective& first) {
  auto* layout = gameObject().getComponent<LevelsContoller>();
  if (!layout) reportProblem(*this, "there is no LevelsContoller on its object to place enemies");
  for (std::size_t k = 0; k < first.AsociatedObjects.size(); ++k) {
    AssociatedObject& a = first.AsociatedObjects[k];
    // Without a prefab the placed object is itself the enemy: it is switched on and takes no spot
    // from the layout.
    if (!a.Prefab) {
      if (a.AObject) a.AObject->setActive(true);
      continue;
    }
    // A spot from the layout replaces the stored place. When there is none, the enemy appears at
    // the AObject already set, if any.
    if (GameObject* spot = layout ? layout->EnemyGenerator() : nullptr) a.AObject = spot;
    if (!a.AObject) {
      reportProblem(*this, "enemy " + std::to_string(k) + " of the first objective has no place");
      continue;
    }
    a.Instanced = engine().instantiate(*a.Prefab, a.AObject->transform().position(),
                                       a.AObject->transform().rotation());
    if (a.Instanced)
      if (AIController* ai = aiOf(*a.Instanced))
        applyAiSettings(*ai, firstObjectiveDefaults(currentLevel));
  }
}

void ObjectiveHandler::applyTuning(bool firstObjective, int when) {
  for (const TuningEntry& t : firstObjective ? firstObjectiveTuning() : laterObjectiveTuning()) {
    // A row applies only when both its mission and its `when` match; InitObjeiveMech passes 0 for
    // the set-up of the first objective.
    if (t.mission != currentLevel || t.when != when) continue;
    Objective* objective = objectiveAt(t.objective);
    if (!objective) continue;
    auto array = [&] {
      return "AllObjectives[" + std::to_string(currentLevel) + "].All[" +
             std::to_string(t.objective) + "].AsociatedObjects";
    };
    if (!hasEntry(*this, array, objective->AsociatedObjects.size(), t.enemy)) continue;
    const AssociatedObject& entry = objective->AsociatedObjects[static_cast<std::size_t>(t.enemy)];
    GameObject* copy = entry.Instanced.get();
    // An earlier wave's enemy may be dead and gone by now: nothing is left to tune.
    if (!copy && entry.Prefab) continue;
    AIController* ai = copy ? aiOf(*copy) : nullptr;
    if (ai) applyAiSettings(*ai, t.settings);
    else
      reportProblem(*this, array() + "[" + std::to_string(t.enemy) +
                               "] has no enemy copy with an AIController to tune");
  }
}

// ---- Kills and progress ---------------------------------------------------------------------

void ObjectiveHandler::EnemyKilled() {
  Objective* current = objectiveAt(Progress);
  bool kill = current && current->type == ObjectiveTypes::Kill;
  // Outside a kill objective, a death with no enemies left to count changes neither the counters
  // nor the HUD.
  if (!kill && Enemies == 0) return;
  --Enemies;
  ++KilledEnem;
  showKillCount();
  // With 3 enemies the count runs 2, 1, 0, and only the third death passes this line. Progress is
  // not raised here; the shot takes over from this point.
  if (Enemies != 0) return;
  if (auto* shot = engine().findObjectOfType<Slow_Motion_Eft>()) shot->Bullet_Spawn();
  else reportProblem(*this, "there is no Slow_Motion_Eft to play the last kill");
}

void ObjectiveHandler::Progressed() {
  // Raised first, so the scripted step and the comparison below see the new index. With 3
  // objectives, going from 1 to 2 fades and from 2 to 3 finishes.
  ++Progress;
  level_caseScenerio();
  int count = objectiveCount();
  if (count < 0) return;
  if (Progress < count) {
    FadeToNextObjective();
  } else {
    finishMission();
  }
}

void ObjectiveHandler::FadeToNextObjective() {
  toFade->gameObject().setActive(true);
  // These flags only request the fade; onUpdate carries it out. A call during a fade-out turns it
  // back into a fade-in.
  fading = true;
  fadeIn = true;
  fadeOut = false;
}

void ObjectiveHandler::finishMission() {
  // Progress is already one past the end of the list here, so the objective just completed is at
  // Progress - 1.
  Objective* last = objectiveAt(Progress - 1);
  if (last) {
    for (AssociatedObject& a : last->AsociatedObjects) {
      if (!a.DisableOnNext) continue;
      if (a.Instanced) engine().destroy(*a.Instanced);
      else if (a.AObject) a.AObject->setActive(false);
    }
  }
  // True while another mission follows: with 10 missions, index 8 gives 9 < 10 and the plain call,
  // index 9 gives 10 < 10 and passes true.
  if (static_cast<std::size_t>(currentLevel) + 1 < AllObjectives.size())
    GameManager_QV38::instance->OnSuccessAfter();
  else GameManager_QV38::instance->OnSuccessAfter(true);
  if (last && last->type == ObjectiveTypes::Rescue) setCarrying(false);
}

void ObjectiveHandler::setCarrying(bool carry) {
  GameObject* player =
      MissionController::instance ? MissionController::instance->Player.get() : nullptr;
  if (!player) {
    reportProblem(*this, "the mission controller holds no player to carry or put down");
    return;
  }
  if (auto* motor = player->getComponentInChildren<CharacterMotor>(true)) {
    // The weapon in hand is saved before slot 0 is selected, and putting down selects it again:
    // carrying with weapon 2 stores 2, and the later call returns to it. Calls should alternate,
    // since a second carry would overwrite the saved number.
    if (carry) w = motor->CurrentWeapon;
    motor->SelectWeapon(carry ? 0 : w);
  } else {
    reportProblem(*this, "the player '" + player->path() + "' has no CharacterMotor");
  }
  if (auto* animator = player->getComponentInChildren<platform::Animator>(true))
    animator->setBool("Carry", carry);
  else reportProblem(*this, "the player '" + player->path() + "' has no Animator");
}

void ObjectiveHandler::SwitchPlayerPosition(platform::Transform* /*Position*/) {
  if (!Player) return;
  auto* layout = gameObject().getComponent<LevelsContoller>();
  if (!layout) {
    reportProblem(*this, "there is no LevelsContoller on its object to give a vantage point");
    return;
  }
  // Only the position is copied, so the player keeps its rotation; without a point the player
  // stays in place.
  if (platform::Transform* point = layout->GetPlayerPosition())
    Player->transform().setPosition(point->position());
}

}  // namespace sniper
