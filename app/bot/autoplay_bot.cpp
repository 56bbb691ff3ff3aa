#include "app/bot/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "character/character_health.h"
#include "combat/rotate_cam.h"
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

// What is to be shot for an entry of a kill objective: the enemy made from its template, or
// the object itself (a fuel drum, an explosive) when it has none.
GameObject* mark(const AssociatedObject& a) {
  return a.Prefab ? a.Instanced.get() : a.AObject.get();
}

bool alive(const GameObject* o) {
  if (!o || !o->activeInHierarchy()) return false;
  const auto* health = o->getComponentInChildren<CharacterHealth>(true);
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
    chain_ = true;
    scene_ = nullptr;
    menus_.look(engine());
    return;
  }
  if (manager != scene_) startOver(*manager);
  if (phase_ == Phase::Ended) {
    if (engine().time().unscaledTime >= quitAt_) leaveEndDialog();
    return;
  }
  if (noticeEndDialog()) return;
  ObjectiveHandler* handler = ObjectiveHandler::instance.get();
  if (!handler) return;
  double now = engine().time().time;
  if (phase_ == Phase::Briefing) {
    if (manager->State == GameStates::Start && now - sceneStart_ >= playDelay) pressPlay(*manager);
  } else {
    if (skipKillCamera()) return;
    if (GlobalScripts::GameStarted) {
      noticeKills(*handler);
      play(*handler);
    }
  }
}

void AutoplayBot::startOver(GameManager_QV38& manager) {
  scene_ = &manager;
  phase_ = Phase::Briefing;
  saidNotKill_ = false;
  sceneStart_ = engine().time().time;
  enemiesLeft_ = 0;
  countedProgress_ = -1;
  waveSize_ = 0;
  forgetTarget();
}

void AutoplayBot::pressPlay(GameManager_QV38& manager) {
  if (auto* briefing = engine().findObjectOfType<TypingText>())
    if (briefing->DlgBar_Text && !briefing->DlgBar_Text->text().empty())
      say("reads the briefing: " + briefing->DlgBar_Text->text());
  cashAtStart_ = engine().prefs().getInt(prefkeys::Cash, 0);
  if (!manager.PlayButton || !BotMenus::tap(engine(), manager.PlayButton.get())) {
    say("finds no play button to press");
    sceneStart_ = engine().time().time;
    return;
  }
  say("presses Play");
  phase_ = Phase::Playing;
  nextAction_ = engine().time().time + killInterval;
}

Objective* AutoplayBot::currentObjective(ObjectiveHandler& handler) {
  if (handler.currentLevel < 0 ||
      static_cast<std::size_t>(handler.currentLevel) >= handler.AllObjectives.size())
    return nullptr;
  auto& objectives = handler.AllObjectives[static_cast<std::size_t>(handler.currentLevel)].All;
  if (handler.Progress < 0 || static_cast<std::size_t>(handler.Progress) >= objectives.size())
    return nullptr;
  return &objectives[static_cast<std::size_t>(handler.Progress)];
}

// The kill objective under way, or nothing while another kind of objective runs.
Objective* AutoplayBot::killObjective(ObjectiveHandler& handler) {
  Objective* current = currentObjective(handler);
  if (!current) return nullptr;
  Objective& objective = *current;
  if (objective.type != ObjectiveTypes::Kill || handler.fadingNow()) {
    if (!saidNotKill_ && !handler.fadingNow())
      say("objective " + std::to_string(handler.Progress + 1) +
          " is not a kill objective, waiting");
    saidNotKill_ = true;
    return nullptr;
  }
  saidNotKill_ = false;
  return &objective;
}

void AutoplayBot::play(ObjectiveHandler& handler) {
  Objective* objective = killObjective(handler);
  if (!objective) {
    marksman_.release(engine());
    target_ = nullptr;
    return;
  }
  if (engine().time().time < nextAction_) return;
  if (!alive(target_.get())) pickTarget(handler, *objective);
  if (!target_) {
    marksman_.release(engine());
    return;
  }
  if (marksman_.aimAndFire(engine(), *target_)) {
    ++shotsAtTarget_;
    say("fires at " + target_->name() + " (shot " + std::to_string(shotsAtTarget_) + ")");
  } else if (marksman_.targetHidden()) {
    say(target_->name() + " is out of sight" +
        (marksman_.blocker().empty() ? "" : " behind " + marksman_.blocker()) +
        ", looks for another");
    passedOver_.push_back(target_.get());
    pickTarget(handler, *objective);
  }
}

// The nearest live target not passed over as out of sight; once all were, every one gets
// another look (they move).
void AutoplayBot::pickTarget(ObjectiveHandler& handler, Objective& objective) {
  target_ = nullptr;
  shotsAtTarget_ = 0;
  enemiesLeft_ = handler.Enemies;
  for (int round = 0; round < 2 && !target_; ++round) {
    if (round == 1) passedOver_.clear();
    target_ = nearestTarget(objective);
  }
}

GameObject* AutoplayBot::nearestTarget(Objective& objective) {
  platform::Vec3 from = lookout(engine());
  GameObject* target = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const AssociatedObject& a : objective.AsociatedObjects) {
    GameObject* o = mark(a);
    if (!alive(o) || std::find(passedOver_.begin(), passedOver_.end(), o) != passedOver_.end())
      continue;
    float d = platform::distance(from, o->transform().position());
    if (d < best) {
      best = d;
      target = o;
    }
  }
  if (target)
    say("takes aim at " + target->name() + " " + std::to_string(std::lround(best)) + " m away");
  return target;
}

// The kills as the game counted them: the bot only watches the objective's count go down.
// The kills as the game counted them: the bot only watches the objective's count go down, and
// the objective move on once the last shot of a wave has landed.
void AutoplayBot::noticeKills(ObjectiveHandler& handler) {
  if (handler.Progress != countedProgress_) {
    if (countedProgress_ >= 0 && waveSize_ > 0) {
      reportFalls(enemiesLeft_, 0);
      say("the kill shot lands, objective " + std::to_string(countedProgress_ + 1) + " done");
    } else if (countedProgress_ >= 0) {
      say("objective " + std::to_string(countedProgress_ + 1) + " done");
    }
    countedProgress_ = handler.Progress;
    Objective* objective = currentObjective(handler);
    waveSize_ = 0;
    if (objective && objective->type == ObjectiveTypes::Kill)
      for (const AssociatedObject& a : objective->AsociatedObjects)
        if (a.Prefab) ++waveSize_;
    enemiesLeft_ = handler.Enemies;
    forgetTarget();
    return;
  }
  if (waveSize_ == 0 || handler.Enemies >= enemiesLeft_) {
    enemiesLeft_ = handler.Enemies;
    return;
  }
  reportFalls(enemiesLeft_, handler.Enemies);
  enemiesLeft_ = handler.Enemies;
  forgetTarget();
  nextAction_ = engine().time().time + killInterval;
}

// Counted within the objective: the handler's kill count runs on over a second wave while its
// total stays that of the first.
void AutoplayBot::reportFalls(int leftBefore, int leftNow) {
  for (int left = leftBefore - 1; left >= std::max(leftNow, 0); --left)
    say("sees a target fall: " + std::to_string(waveSize_ - left) + " of " +
        std::to_string(waveSize_) + " targets down");
}

void AutoplayBot::forgetTarget() {
  target_ = nullptr;
  passedOver_.clear();
  marksman_.release(engine());
}

// The orbiting kill cameras are skipped as a player tired of them would, with Space: a tap is
// a press on one frame and a release on the next.
bool AutoplayBot::skipKillCamera() {
  platform::Input& in = engine().input();
  if (skipHeld_) {
    in.setKey(SkipKey, false);
    skipHeld_ = false;
  } else if (RotateCam::running() > 0) {
    in.setKey(SkipKey, true);
    skipHeld_ = true;
    say("skips the kill camera");
    return true;
  }
  return false;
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
  won_ = shown(dialogs->successPanel);
  phase_ = Phase::Ended;
  marksman_.release(engine());
  quitAt_ = engine().time().unscaledTime + (chain_ ? nextDelay : quitDelay);
  return true;
}

// Started in the mission: the run ends here. Come through the menus: Next after a win, until
// the last mission is won, and Restart after a failure.
void AutoplayBot::leaveEndDialog() {
  bool last = GlobalScripts::CurrLevelIndex >= kMissionCount - 1;
  if (!chain_ || (won_ && last)) {
    if (chain_) say("has won the last mission");
    say("ends the run");
    engine().app().quit();
    quitAt_ = std::numeric_limits<double>::infinity();
    return;
  }
  const char* button =
      won_ ? "Canvas/SuccessPanel/Window/Next" : "Canvas/FailedPanel/Window/Restart";
  if (BotMenus::tap(engine(), button)) say(won_ ? "taps Next" : "taps Restart");
  quitAt_ = engine().time().unscaledTime + nextDelay;
}

}  // namespace sniper
