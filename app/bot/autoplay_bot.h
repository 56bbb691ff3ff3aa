// The autoplay bot: plays a mission on its own, for demonstrations and end-to-end runs. It uses
// only what the game offers a player and a scene: it presses the play control, then every few
// seconds of game time takes down the nearest live enemy of the current kill objective the way
// a fatal hit would be reported, and stands in for the kill shot's arrival. A few seconds of
// real time after a mission's end dialog has opened it ends the run.
//
// It lives on its own object, kept across scene loads, and starts over in every gameplay scene
// it finds; in a scene without a mission it does nothing. Every line it logs starts with "Bot: ".
#pragma once

#include "platform/engine/engine.h"
#include "platform/object/component.h"

namespace sniper {

class GameManager_QV38;
class ObjectiveHandler;
struct Objective;

class AutoplayBot : public platform::Component {
 public:
  // Seconds of game time: before the play control is pressed, between two kills, and the kill
  // shot's flight.
  double playDelay = 2;
  double killInterval = 2;
  double shotFlight = 1.5;
  // Real seconds between the end dialog opening and the end of the run (the failure dialogs
  // slow game time down to a crawl or stop it).
  double quitDelay = 3;

 protected:
  void onUpdate() override;

 private:
  void skipKillCamera();
  enum class Phase { Briefing, Playing, ShotInFlight, Ended };

  void startOver(GameManager_QV38& manager);
  void pressPlay(GameManager_QV38& manager);
  void play(ObjectiveHandler& handler);
  void killNearest(ObjectiveHandler& handler, Objective& objective);
  void landShot(ObjectiveHandler& handler);
  bool noticeEndDialog();
  void say(const std::string& line);

  GameManager_QV38* scene_ = nullptr;
  bool saidNoMission_ = false;
  bool saidNotKill_ = false;
  bool skipHeld_ = false;
  Phase phase_ = Phase::Briefing;
  double sceneStart_ = 0;
  double nextAction_ = 0;
  double quitAt_ = 0;
  int cashAtStart_ = 0;
};

// Adds the bot to the engine on an object of its own that outlives scene loads.
AutoplayBot& addAutoplayBot(platform::Engine& engine);

}  // namespace sniper
