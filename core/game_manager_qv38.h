// The gameplay manager: runs a mission from the moment its scene loads to the moment the player
// leaves it. It shows the mission's cut-scene, switches the scene over to play, owns the
// mission's end (failure and success dialogs after their delays), freezes play while a dialog
// is open and carries out the dialogs' buttons. It also holds the rate prompt's operations.
//
// State moves None (scene loaded) -> Start (intro ended or play started) -> Paused (pause,
// failure, success); nothing tests State before acting, so any event may arrive in any state.
// Delays are timed calls on scaled time and stretch with the time scale.
//
// Expected on the object tagged "UI".
#pragma once

#include <memory>
#include <vector>

#include "core/game_states.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"
#include "platform/time/routine.h"

namespace platform {
class AsyncLoad;
class Canvas;
class GameObject;
class Registry;
class Text;
}  // namespace platform

namespace sniper {

class GameManager_QV38 final : public platform::Component {
 public:
  using ObjectRef = platform::Ref<platform::GameObject>;

  // The scene's gameplay manager, from its creation; empty once its scene is gone.
  static platform::Ref<GameManager_QV38> instance;

  GameStates State = GameStates::None;
  // Found by the tag "Player" when the manager first runs.
  ObjectRef player;
  std::vector<ObjectRef> Panels;
  // Child i is the cut-scene of mission i; child 3 also serves every mission above 9.
  ObjectRef AllCutScenes;
  ObjectRef PlayButton;
  std::vector<ObjectRef> Deactive_Obj;
  ObjectRef Dummy_Cam, Dummy_player, playerpanel;
  // Child 0 carries the model's skinned mesh; child 2 is shown when play starts.
  ObjectRef Player_Soldier;
  ObjectRef Main_Camera;
  // Carries the mission controller.
  ObjectRef Missionhandler;
  // Three sound objects that play when activated.
  std::vector<ObjectRef> sounds;
  platform::Ref<platform::Canvas> MobileControls;
  ObjectRef GameControls;
  ObjectRef CAdd;
  platform::Ref<platform::Text> OnSuccesTxt;
  ObjectRef ContinueBtn;
  ObjectRef LoadingPanel;
  ObjectRef Tutorial;
  // The rate prompt: thank-you text, the star row and its five stars from the left.
  platform::Ref<platform::Text> rateText;
  ObjectRef stars;
  std::vector<ObjectRef> feedbackStars;

  void StartGame();
  void StartTheGamePlay();
  void StartPlay();
  void TutorialPlay();
  void closeCAdds();
  // Opens the failure dialog after `time` seconds of scaled time; every call schedules one more.
  // From then on no success is announced: a civilian shot with the last enemy fails the mission.
  void OnFailAfter(float time);
  bool failurePending() const { return failurePending_; }
  void OnFail();
  void OnSuccessAfter();
  void OnSuccessAfter(bool NoNext);
  void OnSuccess();
  void OnTapPause();
  void OnTapResume();
  void OnTapRestart();
  void RestartOnFail();
  void OnTapRestartAfterSuccess();
  void OnTapMain();
  void OnTapNext();

  void feedbackStar1() { feedbackStar(1); }
  void feedbackStar2() { feedbackStar(2); }
  void feedbackStar3() { feedbackStar(3); }
  void feedbackStar4() { feedbackStar(4); }
  void feedbackStar5() { feedbackStar(5); }
  void OnRated();
  void OnLater();
  void OnSuccessRate();
  void rateButton() {}
  platform::Routine rateLaterButton();

  // True while the characters must stand still: the scene's manager is Paused. The character
  // kit's AI and motor steps return at once when it holds.
  static bool charactersFrozen();

  // The reload a restart holds back (tests look at it).
  const std::shared_ptr<platform::AsyncLoad>& pendingReload() const { return asyncOperation; }

 protected:
  void onCreate() override;
  void onStart() override;

 private:
  void showCutScene();
  void showPlayer();
  void applyMissionStart();
  void checkRatePrompt();
  void unlockNext();
  void restart(platform::GameObject& panel);
  bool reloadPending() const;
  platform::Routine restartRoutine();
  void feedbackStar(int k);

  bool leaving() const;
  void stayAfterFailedLeave(double timeScale);
  std::shared_ptr<platform::AsyncLoad> asyncOperation;
  bool failurePending_ = false;
  bool playStarted_ = false;
};

void registerGameManagerComponents(platform::Registry& reg);

}  // namespace sniper
