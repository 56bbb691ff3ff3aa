/*
 * Shows which levels and missions are open, working from the stored index of the newest open
 * level, and passes the player's pick on to the game. Start_ rebuilds the view: it repairs the
 * stored value, sets the mission locks in a mission based menu, then sets the level locks; it runs
 * on each enable and on the way back to the missions. SelectLevel writes the shared level index
 * and enables the start button, and Start_Game hands over to the main menu object. Leaving the
 * screen clears the marks and disables the start button, so a new visit needs a new pick.
 */
#include "menus/level_selection.h"

#include <algorithm>
#include <string>

#include "core/global_scripts.h"
#include "core/pref_keys.h"
#include "menus/main_scene_qv38.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/registry.h"
#include "platform/ui/button.h"
#include "services/custom_analytics.h"

namespace sniper {

namespace {

// These are child positions within a level button, so the order of the children in the scene must
// match them.
constexpr int kOpenLook = 0;
constexpr int kLockedLook = 1;
constexpr int kSelectionMark = 4;

void setChildActive(platform::GameObject& object, int child, bool active) {
  if (platform::Transform* c = object.transform().child(child)) c->gameObject().setActive(active);
}

void setInteractable(platform::GameObject& object, bool on) {
  platform::Ref<platform::Button>(object.getComponent<platform::Button>())->setInteractable(on);
}

}  // namespace

void LevelSelection::onEnable() {
  BackMissions->setActive(false);
  BackMain->setActive(true);
  Start_();
}

void LevelSelection::onDisable() {
  // Start_ does not touch this button, so it stays off until SelectLevel turns it on.
  Start_button->setInteractable(false);
  // Every button's mark: a pick on a later level would otherwise still show on the next visit.
  clearSelectionMarks();
  // SelectLevel stops this animator on a pick, so it is set running again for the next visit.
  animateNewestLevel(true);
}

void LevelSelection::clearSelectionMarks() {
  for (const ObjectRef& level : Levels) setChildActive(*level, kSelectionMark, false);
}

void LevelSelection::animateNewestLevel(bool on) {
  // With no levels the clamp in Start_ leaves 0, which is already past the end of the list.
  if (UnlockedLevels < 0 || UnlockedLevels >= static_cast<int>(Levels.size())) return;
  auto* animator =
      Levels[static_cast<std::size_t>(UnlockedLevels)]->getComponent<platform::Animator>();
  if (animator) animator->setEnabled(on);
}

void LevelSelection::Start_() {
  platform::PrefStore& prefs = engine().prefs();
  const int count = static_cast<int>(Levels.size());
  UnlockedLevels = prefs.getInt(prefkeys::Unlocked, 0);
  // A damaged store may hold any number: below 0 it would lock level 0 too.
  const int kept = std::clamp(UnlockedLevels, 0, std::max(0, count - 1));
  // With 10 levels a stored 12 becomes 9 and a stored -3 becomes 0; the corrected number is
  // written back.
  if (kept != UnlockedLevels) {
    UnlockedLevels = kept;
    prefs.setInt(prefkeys::Unlocked, kept);
  }
  if (IsMissionBased) {
    // Counts the missions whose threshold the newest open level has passed. With thresholds 4, 9
    // and 14 and newest level 5 the count is 1, so missions 0 and 1 are open and mission 2 is
    // locked. Using the count as the index of the last open mission relies on thresholds that rise
    // from mission to mission.
    UnlockedMissions = 0;
    for (std::size_t i = 0; i < Missions.size(); ++i)
      if (UnlockedLevels > LevelsMissionWise[i]) ++UnlockedMissions;
    for (std::size_t j = 0; j < Missions.size(); ++j) {
      const bool locked = static_cast<int>(j) > UnlockedMissions;
      MissionLocks[j]->setActive(locked);
      setInteractable(*Missions[j], !locked);
    }
    for (const ObjectRef& container : LevelsContainer) container->setActive(false);
    for (const ObjectRef& mission : Missions) mission->setActive(true);
  } else {
    for (const ObjectRef& level : Levels) level->setActive(true);
  }
  animateNewestLevel(true);
  for (int i = 0; i < count; ++i) {
    platform::GameObject& level = *Levels[static_cast<std::size_t>(i)];
    // UnlockedLevels is an index, not a count: a value of 2 opens levels 0, 1 and 2.
    const bool locked = i > UnlockedLevels;
    setChildActive(level, kOpenLook, !locked);
    setChildActive(level, kLockedLook, locked);
    setInteractable(level, !locked);
  }
}

void LevelSelection::SelectLevel(int index) {
  GlobalScripts::CurrLevelIndex = index;
  Start_button->setInteractable(true);
  clearSelectionMarks();
  // On a button that carries LevelPulse this also hides the glow, since the glow follows the
  // Animator.
  animateNewestLevel(false);
  CustomAnalytics::logLevelStarted("Select", "Level_Selection");
}

void LevelSelection::Start_Game() {
  MainScene_QV38::instance->OnOK();
  CustomAnalytics::logLevelStarted("Play", "Gun_Selection");
}

void LevelSelection::Backtomain() { clearSelectionMarks(); }

void LevelSelection::hideMenuCharacter() {
  MainScene_QV38& menu = *MainScene_QV38::instance;
  // An index outside the player list hides nothing.
  const int shown = MainScene_QV38::index;
  if (shown >= 0 && shown < static_cast<int>(menu.playerList.size()))
    menu.playerList[static_cast<std::size_t>(shown)]->setActive(false);
}

// Swaps the mission list for the level container of the chosen mission, together with the title
// and the back button. The index is used directly, so it must lie within LevelsContainer.
void LevelSelection::SelectMission(int index) {
  titleTxt[1]->setActive(true);
  BackMissions->setActive(true);
  BackMain->setActive(false);
  titleTxt[0]->setActive(false);
  LevelsContainer[static_cast<std::size_t>(index)]->setActive(true);
  for (const ObjectRef& mission : Missions) mission->setActive(false);
  hideMenuCharacter();
}

void LevelSelection::OnBackToMissions() {
  hideMenuCharacter();
  titleTxt[1]->setActive(false);
  BackMissions->setActive(false);
  BackMain->setActive(true);
  titleTxt[0]->setActive(true);
  // In a mission based menu this hides the level containers, shows the mission buttons and sets
  // their locks again.
  Start_();
}

void registerLevelSelectionComponents(platform::Registry& reg) {
  using L = LevelSelection;
  reg.component<L>("LevelSelection")
      .field("Levels", &L::Levels)
      .field("Start_button", &L::Start_button)
      .field("IsMissionBased", &L::IsMissionBased)
      .field("Missions", &L::Missions)
      .field("MissionLocks", &L::MissionLocks)
      .field("LevelsContainer", &L::LevelsContainer)
      .field("LevelsMissionWise", &L::LevelsMissionWise)
      .field("titleTxt", &L::titleTxt)
      .field("BackMain", &L::BackMain)
      .field("BackMissions", &L::BackMissions)
      .op("Start_", &L::Start_)
      .op("SelectLevel", &L::SelectLevel)
      .op("Start_Game", &L::Start_Game)
      .op("Backtomain", &L::Backtomain)
      .op("SelectMission", &L::SelectMission)
      .op("OnBackToMissions", &L::OnBackToMissions)
      .check([](const L& l, platform::CheckReport& r) {
        if (l.Levels.size() < 4) r.problem("Levels", "needs at least 4 level buttons");
        for (std::size_t i = 0; i < l.Levels.size(); ++i) {
          const std::string entry = "entry " + std::to_string(i);
          const platform::GameObject* level = l.Levels[i].get();
          if (!level) {
            r.problem("Levels", entry + " is not set");
            continue;
          }
          if (!level->getComponent<platform::Button>() ||
              !level->getComponent<platform::Animator>())
            r.problem("Levels", entry + " needs a Button and an Animator");
          if (level->transform().childCount() <= kSelectionMark)
            r.problem("Levels", entry + " needs 5 children: open look, locked look, .., mark");
        }
        if (!l.Start_button) r.problem("Start_button", "must be set");
        if (!l.BackMain) r.problem("BackMain", "must be set");
        if (!l.BackMissions) r.problem("BackMissions", "must be set");
        // The lists checked below serve the mission view, so a plain level menu may leave them
        // empty.
        if (!l.IsMissionBased) return;
        const std::size_t n = l.Missions.size();
        if (l.MissionLocks.size() != n) r.problem("MissionLocks", "needs one lock per mission");
        // Extra thresholds are ignored, as Start_ reads one per mission.
        if (l.LevelsMissionWise.size() < n)
          r.problem("LevelsMissionWise", "needs one threshold per mission");
        if (l.LevelsContainer.size() < n)
          r.problem("LevelsContainer", "needs one container per mission");
        if (l.titleTxt.size() < 2) r.problem("titleTxt", "needs the two titles");
      });
}

}  // namespace sniper
