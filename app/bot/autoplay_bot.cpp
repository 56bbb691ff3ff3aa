#include "app/bot/autoplay_bot.h"

#include <cmath>
#include <limits>
#include <string>

#include "character/character_health.h"
#include "character/character_motor.h"
#include "combat/rotate_cam.h"
#include "combat/slow_motion_eft.h"
#include "core/game_dialogs_qv38.h"
#include "core/game_manager_qv38.h"
#include "core/global_scripts.h"
#include "core/pref_keys.h"
#include "levels/mission_controller.h"
#include "levels/objective_handler.h"
#include "levels/typing_text.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/button.h"

namespace sniper {

using platform::GameObject;

namespace {

bool shown(const platform::Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

// Where the bot measures distances from: the player character in use, else the main camera.
platform::Vec3 lookout(const platform::Engine& engine) {
  if (MissionController::instance && MissionController::instance->Player)
    return MissionController::instance->Player->transform().position();
  const GameObject* camera = engine.findWithTag("MainCamera");
  return camera ? camera->transform().position() : platform::Vec3{};
}

bool alive(const AssociatedObject& a) {
  if (!a.Instanced || !a.Instanced->activeInHierarchy()) return false;
  const auto* health = a.Instanced->getComponentInChildren<CharacterHealth>(true);
  return health && health->Health > 0;
}

}  // namespace

AutoplayBot& addAutoplayBot(platform::Engine& engine) {
  GameObject& o = engine.createObject("Autoplay Bot");
  engine.keepAcrossLoads(o);
  return o.addComponent<AutoplayBot>();
}

void AutoplayBot::say(const std::string& line) { engine().log().debug("Bot: " + line); }

void AutoplayBot::onUpdate() {
  GameManager_QV38* manager = GameManager_QV38::instance.get();
  if (!manager) {
    if (!saidNoMission_) say("no mission in this scene, nothing to play");
    saidNoMission_ = true;
    return;
  }
  if (manager != scene_) startOver(*manager);
  skipKillCamera();
  if (phase_ == Phase::Ended) {
    if (engine().time().unscaledTime < quitAt_) return;
    say("ends the run");
    engine().app().quit();
    return;
  }
  if (noticeEndDialog()) return;
  ObjectiveHandler* handler = ObjectiveHandler::instance.get();
  if (!handler) return;
  double now = engine().time().time;
  if (phase_ == Phase::Briefing) {
    if (manager->State == GameStates::Start && now - sceneStart_ >= playDelay) pressPlay(*manager);
  } else if (phase_ == Phase::ShotInFlight) {
    if (now >= nextAction_) landShot(*handler);
  } else if (now >= nextAction_ && GlobalScripts::GameStarted) {
    play(*handler);
  }
}

// The orbiting kill cameras are skipped as a player tired of them would, with Space: a tap is
// a press on one frame and a release on the next.
void AutoplayBot::skipKillCamera() {
  platform::Input& in = engine().input();
  if (skipHeld_) {
    in.setKey(platform::Key::Space, false);
    skipHeld_ = false;
  } else if (RotateCam::running() > 0) {
    in.setKey(platform::Key::Space, true);
    skipHeld_ = true;
  }
}

void AutoplayBot::startOver(GameManager_QV38& manager) {
  scene_ = &manager;
  phase_ = Phase::Briefing;
  saidNotKill_ = false;
  sceneStart_ = engine().time().time;
}

void AutoplayBot::pressPlay(GameManager_QV38& manager) {
  if (auto* briefing = engine().findObjectOfType<TypingText>())
    if (briefing->DlgBar_Text && !briefing->DlgBar_Text->text().empty())
      say("reads the briefing: " + briefing->DlgBar_Text->text());
  cashAtStart_ = engine().prefs().getInt(prefkeys::Cash, 0);
  auto* button =
      manager.PlayButton ? manager.PlayButton->getComponent<platform::Button>() : nullptr;
  if (button && button->click()) {
    say("presses Play");
  } else {
    say("finds no play button to press and starts the game itself");
    manager.StartGame();
  }
  phase_ = Phase::Playing;
  nextAction_ = engine().time().time + killInterval;
}

void AutoplayBot::play(ObjectiveHandler& handler) {
  nextAction_ = engine().time().time + killInterval;
  if (handler.currentLevel < 0 ||
      static_cast<std::size_t>(handler.currentLevel) >= handler.AllObjectives.size())
    return;
  auto& objectives = handler.AllObjectives[static_cast<std::size_t>(handler.currentLevel)].All;
  if (handler.Progress < 0 || static_cast<std::size_t>(handler.Progress) >= objectives.size())
    return;
  Objective& objective = objectives[static_cast<std::size_t>(handler.Progress)];
  if (objective.type != ObjectiveTypes::Kill || handler.fadingNow()) {
    if (!saidNotKill_ && !handler.fadingNow())
      say("objective " + std::to_string(handler.Progress + 1) +
          " is not a kill objective, waiting");
    saidNotKill_ = true;
    return;
  }
  saidNotKill_ = false;
  killNearest(handler, objective);
}

// A fatal hit as the damage rules report it: health to zero and "OnDead" to its object.
void AutoplayBot::killNearest(ObjectiveHandler& handler, Objective& objective) {
  platform::Vec3 from = lookout(engine());
  GameObject* target = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const AssociatedObject& a : objective.AsociatedObjects) {
    if (!alive(a)) continue;
    float d = platform::distance(from, a.Instanced->transform().position());
    if (d < best) {
      best = d;
      target = a.Instanced.get();
    }
  }
  if (!target) return;
  // Counted within the objective: the handler's kill count runs on over a second wave while its
  // total stays that of the first.
  const auto wave = static_cast<int>(objective.AsociatedObjects.size());
  say("takes down " + target->name() + " " + std::to_string(std::lround(best)) + " m away: " +
      std::to_string(wave - handler.Enemies + 1) + " of " + std::to_string(wave) + " targets down");
  // The death rules count the kill, play its kill camera and start the last kill's shot, whose
  // bullet lands on the body.
  target->getComponentInChildren<CharacterHealth>(true)->Health = 0;
  target->sendMessage("OnDead");
  if (handler.Enemies == 0) {
    say("the kill shot is in flight");
    phase_ = Phase::ShotInFlight;
    nextAction_ = engine().time().time + shotFlight;
  }
}

void AutoplayBot::landShot(ObjectiveHandler& handler) {
  // The shot's own arrival moves the objective on; the bot only waits for it.
  auto* shot = engine().findObjectOfType<Slow_Motion_Eft>();
  if (shot && shot->shot() == Slow_Motion_Eft::Shot::Flying) return;
  say("the kill shot lands, objective " + std::to_string(handler.Progress) + " done");
  phase_ = Phase::Playing;
  nextAction_ = engine().time().time + killInterval;
}

bool AutoplayBot::noticeEndDialog() {
  GameDialogs_QV38* dialogs = GameDialogs_QV38::instance.get();
  if (!dialogs) return false;
  if (shown(dialogs->successPanel)) {
    int cash = engine().prefs().getInt(prefkeys::Cash, 0);
    std::string praise = scene_->OnSuccesTxt ? " \"" + scene_->OnSuccesTxt->text() + "\"" : "";
    say("sees the success dialog" + praise + ", " + std::to_string(cash - cashAtStart_) +
        " cash paid, " + std::to_string(cash) + " in all");
  } else if (shown(dialogs->failedPanel)) {
    say(shown(dialogs->timefailedtext) ? "sees the time-up dialog" : "sees the failure dialog");
  } else {
    return false;
  }
  phase_ = Phase::Ended;
  quitAt_ = engine().time().unscaledTime + quitDelay;
  return true;
}

}  // namespace sniper
