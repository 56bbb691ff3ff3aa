#include "core/game_manager_qv38.h"

#include <optional>
#include <string>

#include "character/character_health.h"
#include "character/player_controller.h"
#include "combat/cut_scen_changing.h"
#include "core/game_dialogs_qv38.h"
#include "core/global_scripts.h"
#include "core/held_sum.h"
#include "core/load_watch.h"
#include "core/mission_report.h"
#include "core/mission_timing.h"
#include "core/pref_keys.h"
#include "levels/entry_check.h"
#include "levels/mission_controller.h"
#include "menus/main_scene_qv38.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace sniper {

platform::Ref<GameManager_QV38> GameManager_QV38::instance;

namespace {

constexpr const char* kMainMenuScene = "MainScene_QV38";

struct MissionStart {
  float health;
  int sound;
};

// The player's health and the sound object of each mission; other missions keep the scene's.
std::optional<MissionStart> missionStart(int mission) {
  switch (mission) {
    case 0:
    case 5: return MissionStart{1000, 0};
    case 1:
    case 6: return MissionStart{1500, 1};
    case 2:
    case 7: return MissionStart{2000, 2};
    case 3:
    case 8: return MissionStart{3000, 1};
    case 4:
    case 9: return MissionStart{3000, 0};
    default: return std::nullopt;
  }
}

MissionController& missionControllerOn(platform::GameObject& handler) {
  return *platform::Ref<MissionController>(handler.getComponent<MissionController>());
}

GameDialogs_QV38& dialogs() { return *GameDialogs_QV38::instance; }

}  // namespace

bool GameManager_QV38::charactersFrozen() {
  return instance && instance->State == GameStates::Paused;
}

void GameManager_QV38::onCreate() { instance = this; }

// ---- Scene start and play ------------------------------------------------------------------

void GameManager_QV38::onStart() {
  player = engine().findWithTag("Player");
  for (const ObjectRef& panel : Panels) panel->setActive(false);
  showCutScene();
  engine().time().timeScale = 1;
  PlayButton->setActive(true);
  GlobalScripts::GameStarted = false;
  State = GameStates::None;
}

void GameManager_QV38::showCutScene() {
  const int mission = GlobalScripts::CurrLevelIndex;
  const int child = mission < kMissionCount ? mission : 3;
  platform::Transform& cuts = AllCutScenes->transform();
  if (hasEntry(*this, "AllCutScenes children", static_cast<std::size_t>(cuts.childCount()), child))
    cuts.child(child)->gameObject().setActive(true);
}

void GameManager_QV38::StartGame() {
  StartTheGamePlay();
  Cut_scen_changing::instance->cancelInvoke(Cut_scen_changing::ChangePosCall);
}

void GameManager_QV38::StartTheGamePlay() {
  // Play starts once per scene: the intro's civilian reaching its trigger after the play
  // control was used must not hand the player fresh health mid-mission.
  if (playStarted_) return;
  playStarted_ = true;
  for (const ObjectRef& panel : Panels) panel->setActive(true);
  for (const ObjectRef& object : Deactive_Obj) object->setActive(false);
  Dummy_Cam->setActive(false);
  Dummy_player->setActive(false);
  playerpanel->setActive(false);
  showPlayer();
  Main_Camera->setActive(true);
  engine().time().timeScale = 1;
  dialogs().ShowUI();
  missionControllerOn(*Missionhandler).selectlevel();
  GlobalScripts::GameStarted = true;
  State = GameStates::Start;
  applyMissionStart();
}

void GameManager_QV38::showPlayer() {
  platform::Transform& soldier = Player_Soldier->transform();
  const auto children = static_cast<std::size_t>(soldier.childCount());
  if (hasEntry(*this, "Player_Soldier children", children, 0)) {
    auto* mesh = soldier.child(0)->gameObject().getComponent<platform::SkinnedMeshRenderer>();
    if (mesh) mesh->setEnabled(true);
    else reportProblem(*this, "Player_Soldier child 0 has no SkinnedMeshRenderer to show");
  }
  if (hasEntry(*this, "Player_Soldier children", children, 2))
    soldier.child(2)->gameObject().setActive(true);
}

void GameManager_QV38::applyMissionStart() {
  std::optional<MissionStart> start = missionStart(GlobalScripts::CurrLevelIndex);
  if (!start) return;
  auto& health = *platform::Ref<CharacterHealth>(player->getComponent<CharacterHealth>());
  health.Health = start->health;
  health.MaxHealth = start->health;
  if (hasEntry(*this, "sounds", sounds.size(), start->sound))
    sounds[static_cast<std::size_t>(start->sound)]->setActive(true);
}

void GameManager_QV38::StartPlay() {
  engine().time().timeScale = 1;
  engine().module<platform::Audio>().resumeAll();
  PlayButton->setActive(true);
  State = GameStates::Start;
}

void GameManager_QV38::TutorialPlay() { Tutorial->setActive(true); }

void GameManager_QV38::closeCAdds() {
  if (dialogs().mobileControls) dialogs().mobileControls->setEnabled(true);
  GameControls->setActive(true);
  CAdd->setActive(false);
  dialogs().PauseBtn->setActive(true);
  engine().time().timeScale = 1;
}

// ---- The mission's end ----------------------------------------------------------------------

void GameManager_QV38::OnFailAfter(float time) {
  failurePending_ = true;
  invoke("OnFail", time, [this] { OnFail(); });
}

void GameManager_QV38::OnFail() {
  MobileControls->setEnabled(false);
  dialogs().Dia_Failed();
  State = GameStates::Paused;
}

void GameManager_QV38::OnSuccessAfter() {
  if (failurePending_) return;
  dialogs().PauseBtn->setActive(false);
  checkRatePrompt();
  invoke("OnSuccess", missiontiming::kSuccessDelay, [this] { OnSuccess(); });
}

void GameManager_QV38::OnSuccessAfter(bool NoNext) {
  if (failurePending_) return;
  if (NoNext) {
    GlobalScripts::CurrLevelIndex -= 1;
    ContinueBtn->setActive(false);
  }
  MobileControls->setEnabled(false);
  dialogs().PauseBtn->setActive(false);
  invoke("OnSuccess", missiontiming::kSuccessDelay, [this] { OnSuccess(); });
}

void GameManager_QV38::OnSuccess() {
  if (failurePending_) return;
  State = GameStates::Paused;
  const int mission = GlobalScripts::CurrLevelIndex;
  OnSuccesTxt->setText(missionControllerOn(*Missionhandler).GetMissionText(heldSum(mission, 1)));
  unlockNext();
  engine().log().debug("success" + std::to_string(mission));
  dialogs().Dia_Success();
}

void GameManager_QV38::unlockNext() {
  platform::PrefStore& prefs = engine().prefs();
  int unlocked = prefs.getInt(prefkeys::Unlocked, 0);
  if (GlobalScripts::CurrLevelIndex >= unlocked)
    prefs.setInt(prefkeys::Unlocked, heldSum(unlocked, 1));
}

// ---- Pause and resume -----------------------------------------------------------------------

void GameManager_QV38::OnTapPause() {
  GameControls->setActive(false);
  MobileControls->setEnabled(false);
  engine().time().timeScale = missiontiming::kPauseTapTimeScale;
  State = GameStates::Paused;
  dialogs().Dia_Paused();
}

void GameManager_QV38::OnTapResume() {
  engine().time().timeScale = 1;
  dialogs().Dia_Resume();
  State = GameStates::Start;
}

// ---- Restarts -------------------------------------------------------------------------------

// Only this scene's restart routine lets its held-back reload through, and every later load
// waits behind that one: leaving for the menu with the reload under way, or restarting once the
// menu is asked for, would strand it, and the menu could never start a mission again. So of a
// restart and a leave, the one tapped first wins. A leave counts only while its load is asked
// for: a menu that is missing or fails to build leaves the scene where it is, restarts and all.
bool GameManager_QV38::reloadPending() const { return asyncOperation && !asyncOperation->isDone(); }

bool GameManager_QV38::leaving() const { return engine().scenes().loadRequested(); }

void GameManager_QV38::OnTapRestart() {
  if (leaving()) return;
  engine().log().debug("currentlevel :" + std::to_string(GlobalScripts::CurrLevelIndex));
  engine().time().timeScale = 1;
  restart(*dialogs().pausedPanel);
}

void GameManager_QV38::RestartOnFail() {
  if (leaving()) return;
  engine().time().timeScale = 1;
  restart(*dialogs().failedPanel);
}

void GameManager_QV38::OnTapRestartAfterSuccess() {
  if (leaving()) return;
  engine().time().timeScale = 1;
  // Replays the mission before the one just won; mission 0 replays itself.
  if (GlobalScripts::CurrLevelIndex >= 1) {
    GlobalScripts::CurrLevelIndex -= 1;
    engine().prefs().setInt(prefkeys::CurrentMission, GlobalScripts::CurrLevelIndex);
  }
  restart(*dialogs().successPanel);
}

void GameManager_QV38::restart(platform::GameObject& panel) {
  dialogs().Btn_Restart();
  panel.setActive(false);
  LoadingPanel->setActive(true);
  // A second restart before the reload has happened (a failure dialog opening over the loading
  // panel) keeps the one reload: a second load held back behind it would wait forever and hold
  // up every later load.
  if (!asyncOperation || asyncOperation->isDone()) {
    asyncOperation = engine().scenes().loadAsync(engine().scenes().activeName());
    asyncOperation->allowSceneActivation = false;
  }
  startRoutine(restartRoutine());
  reportMission("GamePlay_Restart");
}

// The loading panel stays up for a moment whatever the load takes; the new scene replaces this
// one (and ends the routine) once activation is allowed.
platform::Routine GameManager_QV38::restartRoutine() {
  engine().time().timeScale = 1;
  co_await platform::waitSeconds(2);
  asyncOperation->allowSceneActivation = true;
  co_await platform::waitSeconds(1);
  LoadingPanel->setActive(false);
}

// ---- Leaving the scene ----------------------------------------------------------------------

// A menu that cannot be loaded leaves the player where the button was pressed: the engine logs
// why, and the time scale goes back to what the open dialog had set, so a pause stays a pause.
void GameManager_QV38::stayAfterFailedLeave(double timeScale) {
  engine().log().error(std::string("The mission stays: the menu '") + kMainMenuScene +
                       "' could not be loaded");
  engine().time().timeScale = timeScale;
}

void GameManager_QV38::OnTapMain() {
  if (reloadPending()) return;
  dialogs().Btn_Main();
  const double timeScale = engine().time().timeScale;
  engine().scenes().load(kMainMenuScene);
  if (!leaving()) return stayAfterFailedLeave(timeScale);
  engine().time().timeScale = 1;
  reportMission("GamePlay_Home");
  startRoutine(restoreIfStillHere(engine().scenes(),
                                  [this, timeScale] { stayAfterFailedLeave(timeScale); }));
}

void GameManager_QV38::OnTapNext() {
  if (reloadPending()) return;
  platform::Log& log = engine().log();
  const int mission = GlobalScripts::CurrLevelIndex;
  const double timeScale = engine().time().timeScale;
  const bool levelNext = MainScene_QV38::levelNext;
  log.debug("next_0");
  if (mission < kMissionCount) {
    MainScene_QV38::levelNext = true;
    engine().scenes().load(kMainMenuScene);
    log.debug("NextButton" + std::to_string(mission));
  } else {
    log.debug("main menu" + std::to_string(mission));
    MainScene_QV38::levelNext = false;
    engine().scenes().load(kMainMenuScene);
  }
  // The success dialog stays up, with its buttons, when the menu cannot be loaded.
  auto stay = [this, timeScale, levelNext] {
    MainScene_QV38::levelNext = levelNext;
    dialogs().successPanel->setActive(true);
    stayAfterFailedLeave(timeScale);
  };
  if (!leaving()) return stay();
  startRoutine(restoreIfStillHere(engine().scenes(), stay));
  engine().time().timeScale = 1;
  dialogs().successPanel->setActive(false);
  auto* controller = engine().findObjectOfType<PlayerController>();
  auto& health = *platform::Ref<CharacterHealth>(
      controller ? controller->gameObject().getComponent<CharacterHealth>() : nullptr);
  health.Health = health.MaxHealth;
  MissionController& missions = missionControllerOn(*Missionhandler);
  missions.selectlevel();
  missions.selectlevelIntro();
  missions.selectlevelstart();
  log.debug("next_2");
  log.debug("Unlock Levevels NO Main End" +  // text as the game logs it, spelling included
            std::to_string(engine().prefs().getInt(prefkeys::Unlocked, 0)));
  reportMission("GamePlay_Next");
}

}  // namespace sniper
