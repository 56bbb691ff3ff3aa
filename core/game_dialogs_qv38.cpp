/*
 * Opens and closes the mission's success, failure and pause dialogs, switching the play controls
 * and, for most of them, the time scale along with the panels. The Dia_ methods report mission
 * events and the success path also pays the reward and stores progress in the preferences. The
 * button handlers play the click sound and undo parts of what a dialog set. Other code reaches the
 * panels through the static instance, as Slow_Motion_Eft does to see whether an end dialog is up.
 */
#include "core/game_dialogs_qv38.h"

#include <string>

#include "core/global_scripts.h"
#include "core/held_sum.h"
#include "core/mission_report.h"
#include "core/mission_timing.h"
#include "core/pref_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/random/random.h"
#include "platform/scene/registry.h"
#include "platform/ui/canvas.h"

namespace sniper {

// Points to the component created last; readers such as Slow_Motion_Eft test it for null before
// use.
platform::Ref<GameDialogs_QV38> GameDialogs_QV38::instance;

namespace {

// Null when no object has the tag or it carries no AudioSource, so callers test the result.
platform::AudioSource* mainCameraAudio(const platform::Engine& engine) {
  platform::GameObject* camera = engine.findWithTag("MainCamera");
  return camera ? camera->getComponent<platform::AudioSource>() : nullptr;
}

}  // namespace

void GameDialogs_QV38::onCreate() { instance = this; }

void GameDialogs_QV38::onStart() {
  // Rearms Dia_Failed, which opens its dialog only while this is false.
  diaCalled = false;
  GlobalScripts::timeOver = false;
}

void GameDialogs_QV38::click() {
  // The AudioSource is not tested here; the registration check at the end asks for one on this
  // object.
  platform::Ref<platform::AudioSource>(gameObject().getComponent<platform::AudioSource>())
      ->playOneShot(buttonSound);
}

void GameDialogs_QV38::stopMainCameraAudio() {
  if (platform::AudioSource* audio = mainCameraAudio(engine())) audio->stop();
}

// The two control groups are optional and tested, while PauseBtn is used directly and must be set.
// mobileControls is switched as a component, the other two as whole objects.
void GameDialogs_QV38::setControls(bool shown) {
  if (mobileControls) mobileControls->setEnabled(shown);
  PauseBtn->setActive(shown);
  if (GameControls) GameControls->setActive(shown);
}

void GameDialogs_QV38::ClearUI() { setControls(false); }

void GameDialogs_QV38::ShowUI() { setControls(true); }

void GameDialogs_QV38::Dia_Success() {
  platform::PrefStore& prefs = engine().prefs();
  // 50 to 199, both included.
  int reward = engine().random().range(50, 200);
  // Every call pays again, so a win must lead here only once. The cash is stored before the panel
  // opens.
  prefs.setInt(prefkeys::Cash, heldSum(prefs.getInt(prefkeys::Cash, 0), reward));
  ClearUI();
  platform::Ref<platform::AudioSource>(gameObject().getComponent<platform::AudioSource>())
      ->playOneShot(lvlComplete);
  successPanel->setActive(true);
  reportMission("GamePlay_Success");
  storeProgress();
}

// The success dialog's stored progress: resume point, progress mark and unlock.
void GameDialogs_QV38::storeProgress() {
  platform::PrefStore& prefs = engine().prefs();
  const int mission = GlobalScripts::CurrLevelIndex;
  prefs.setInt(prefkeys::CurrentMission, mission);
  if (prefs.getInt(prefkeys::Tank1, 0) >= mission)
    prefs.setInt(prefkeys::Tank1, heldSum(mission, 1));
  PauseBtn->setActive(false);
  int unlocked = prefs.getInt(prefkeys::Unlocked, 0);
  // Only a win at or beyond the stored mark raises it, and by a single step. With 3 stored,
  // winning mission 3 stores heldSum(3, 1), while replaying mission 1 leaves the 3 alone.
  if (mission >= unlocked) prefs.setInt(prefkeys::Unlocked, heldSum(unlocked, 1));
  // Texts as the game logs them, the spelling and the leading blank included.
  engine().log().debug(" Unlocked Level No After Succcess" +
                       std::to_string(prefs.getInt(prefkeys::Unlocked, 0)));
  engine().log().debug(" Selected Level No After Succcess" + std::to_string(mission));
}

void GameDialogs_QV38::Dia_Failed() {
  stopMainCameraAudio();
  // The camera's audio stops on every call, but the panel, the report and the time scale change
  // happen once until onStart clears the flag. Several failures in a row therefore report one
  // failed mission.
  if (diaCalled) return;
  diaCalled = true;
  if (GameControls) GameControls->setActive(false);
  ClearUI();
  failedPanel->setActive(true);
  reportMission("GamePlay_Fail");
  PauseBtn->setActive(false);
  engine().time().timeScale = missiontiming::kPausedTimeScale;
}

void GameDialogs_QV38::Dia_TimesUp() {
  // Ends this component's running routines first, so that no delayed step of theirs acts under the
  // dialog. Unlike Dia_Failed, this path neither reads nor sets diaCalled.
  stopAllRoutines();
  engine().time().timeScale = missiontiming::kTimeUpTimeScale;
  if (GameControls) GameControls->setActive(false);
  PauseBtn->setActive(false);
  ClearUI();
  failedPanel->setActive(true);
  reportMission("GamePlay_Fail");
}

void GameDialogs_QV38::Dia_Paused() {
  click();
  // Nothing in this method puts the scale back; Btn_Resume sets it to 1.
  engine().time().timeScale = missiontiming::kPausedTimeScale;
  if (GameControls) GameControls->setActive(false);
  pausedPanel->setActive(true);
  reportMission("GamePlay_Pause");
  ClearUI();
  engine().log().debug("Ad");
}

// Closes the paused panel but leaves the time scale alone. Btn_Resume does the reverse, setting
// the scale to 1 without touching the panel, so undoing Dia_Paused takes the work of both.
void GameDialogs_QV38::Dia_Resume() {
  click();
  PauseBtn->setActive(true);
  ShowUI();
  if (GameControls) GameControls->setActive(true);
  pausedPanel->setActive(false);
  reportMission("GamePlay_Resume");
  engine().log().debug("Ad");
}

// Takes down the failure dialog in place: both audio sources stop, the controls return and time
// runs at full speed again. No scene is loaded here.
void GameDialogs_QV38::Dia_Restart_Custom() {
  stopMainCameraAudio();
  platform::Ref<platform::AudioSource>(gameObject().getComponent<platform::AudioSource>())->stop();
  failedPanel->setActive(false);
  if (GameControls) GameControls->setActive(true);
  ShowUI();
  PauseBtn->setActive(true);
  engine().time().timeScale = 1;
  engine().log().debug("Ad");
}

void GameDialogs_QV38::Dia_Rate() { RateUsPanel->setActive(false); }

// Plays the click and logs; panels and time scale stay as they are, as in Btn_Restart.
void GameDialogs_QV38::Btn_Main() {
  click();
  engine().log().debug("Ad");
}

void GameDialogs_QV38::Btn_Restart() {
  click();
  engine().log().debug("Ad");
  engine().log().debug("currentlevel :" + std::to_string(GlobalScripts::CurrLevelIndex));
}

void GameDialogs_QV38::Btn_Next() {
  click();
  engine().time().timeScale = 1;
  PauseBtn->setActive(true);
  successPanel->setActive(false);
  ShowUI();
  engine().log().debug("Ad");
}

void GameDialogs_QV38::Btn_Resume() {
  click();
  PauseBtn->setActive(true);
  engine().time().timeScale = 1;
  ShowUI();
  engine().log().debug("Ad");
  // Starts the camera's audio again, since a failure or a restart may have stopped it.
  if (platform::AudioSource* audio = mainCameraAudio(engine())) audio->play();
}

void registerGameDialogsComponents(platform::Registry& reg) {
  using D = GameDialogs_QV38;
  // Scene files refer to these names, so renaming a string here breaks the link to scenes that use
  // it.
  reg.component<D>("GameDialogs_QV38")
      .field("successPanel", &D::successPanel)
      .field("failedPanel", &D::failedPanel)
      .field("pausedPanel", &D::pausedPanel)
      .field("RateUsPanel", &D::RateUsPanel)
      .field("timefailedtext", &D::timefailedtext)
      .field("Civiliankilledtext", &D::Civiliankilledtext)
      .field("Animalkilledtext", &D::Animalkilledtext)
      .field("GameControls", &D::GameControls)
      .field("PauseBtn", &D::PauseBtn)
      .field("mobileControls", &D::mobileControls)
      .field("lvlComplete", &D::lvlComplete)
      .field("buttonSound", &D::buttonSound)
      .op("ClearUI", &D::ClearUI)
      .op("ShowUI", &D::ShowUI)
      .op("Dia_Success", &D::Dia_Success)
      .op("Dia_Failed", &D::Dia_Failed)
      .op("Dia_TimesUp", &D::Dia_TimesUp)
      .op("Dia_Paused", &D::Dia_Paused)
      .op("Dia_Resume", &D::Dia_Resume)
      .op("Dia_Restart_Custom", &D::Dia_Restart_Custom)
      .op("Dia_Rate", &D::Dia_Rate)
      .op("Btn_Main", &D::Btn_Main)
      .op("Btn_Restart", &D::Btn_Restart)
      .op("Btn_Next", &D::Btn_Next)
      .op("Btn_Resume", &D::Btn_Resume)
      .check([](const D& d, platform::CheckReport& r) {
        // These are the references the methods use without a test. The optional controls are left
        // out because they are tested at each use.
        const std::pair<const char*, const D::ObjectRef*> required[] = {
            {"successPanel", &d.successPanel},
            {"failedPanel", &d.failedPanel},
            {"pausedPanel", &d.pausedPanel},
            {"RateUsPanel", &d.RateUsPanel},
            {"PauseBtn", &d.PauseBtn}};
        for (const auto& [name, ref] : required)
          if (!*ref) r.problem(name, "must be set: the dialogs show and hide it");
        if (!d.gameObject().getComponent<platform::AudioSource>())
          r.problem("", "needs an AudioSource on its own object for the dialog sounds");
        // With the dialogs on the tagged camera object, stopMainCameraAudio reaches the object
        // whose AudioSource also plays the click and success sounds.
        if (!d.gameObject().compareTag("MainCamera"))
          r.problem("",
                    "must be on the object tagged \"MainCamera\": the damage rules find the "
                    "dialogs by that tag");
      });
}

}  // namespace sniper
