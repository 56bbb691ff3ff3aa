// The autoplay bot: plays the game on its own, for demonstrations and end-to-end runs. It plays
// as a person does, through the input model only: in a mission it taps the play button, then
// picks the nearest live target of the current kill objective (an enemy, or the fuel drum the
// objective asks to blow up) and lets its marksman aim with the mouse axes, raise the scope and
// fire; the game's own rules deal the damage, fly the kill shot and count the kill.
//
// Started in a mission, it ends the run a few seconds of real time after the end dialog has
// opened. Started at the splash screen, it taps its way through the menus (BotMenus) into the
// newest open mission, and after each win taps Next, on to the next one, until the last mission
// of the level selection is won; after a failure it taps Restart.
//
// It lives on its own object, kept across scene loads, and starts over in every scene it finds.
// Every line it logs starts with "Bot: ".
#pragma once

#include <vector>

#include "app/bot/bot_marksman.h"
#include "app/bot/bot_menus.h"
#include "platform/engine/engine.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace sniper {

class GameManager_QV38;
class ObjectiveHandler;
struct Objective;

class AutoplayBot final : public platform::Component {
 public:
  // Seconds of game time: before the play control is pressed, and a breath after each kill
  // before the next target is picked.
  double playDelay = 2;
  double killInterval = 1;
  // Skips the orbiting kill cameras.
  platform::Key SkipKey = platform::Key::Space;
  // Real seconds between the end dialog opening and the end of the run (the failure dialogs
  // slow game time down to a crawl or stop it).
  double quitDelay = 3;
  // Real seconds a player looks at the end dialog before tapping Next or Restart.
  double nextDelay = 1.5;

 protected:
  void onUpdate() override;

 private:
  enum class Phase { Briefing, Playing, Ended };

  void startOver(GameManager_QV38& manager);
  void pressPlay(GameManager_QV38& manager);
  void play(ObjectiveHandler& handler);
  Objective* killObjective(ObjectiveHandler& handler);
  void pickTarget(ObjectiveHandler& handler, Objective& objective);
  platform::GameObject* nearestTarget(Objective& objective);
  void noticeKills(ObjectiveHandler& handler);
  void reportFalls(int leftBefore, int leftNow);
  void forgetTarget();
  Objective* currentObjective(ObjectiveHandler& handler);
  bool skipKillCamera();
  bool noticeEndDialog();
  void leaveEndDialog();
  void say(const std::string& line);

  GameManager_QV38* scene_ = nullptr;
  // Came through the menus: plays mission after mission.
  bool chain_ = false;
  bool won_ = false;
  BotMenus menus_;
  bool saidNotKill_ = false;
  Phase phase_ = Phase::Briefing;
  double sceneStart_ = 0;
  double nextAction_ = 0;
  double quitAt_ = 0;
  int cashAtStart_ = 0;
  BotMarksman marksman_;
  platform::Ref<platform::GameObject> target_;
  int enemiesLeft_ = 0;
  // The objective whose kills are being counted, and the size of its wave (0: not a kill).
  int countedProgress_ = -1;
  int waveSize_ = 0;
  int shotsAtTarget_ = 0;
  bool skipHeld_ = false;
  // Targets found out of sight since the last kill.
  std::vector<const platform::GameObject*> passedOver_;
};

// Adds the bot to the engine on an object of its own that outlives scene loads.
AutoplayBot& addAutoplayBot(platform::Engine& engine);

}  // namespace sniper
