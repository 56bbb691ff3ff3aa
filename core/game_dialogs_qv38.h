// The in-game dialogs of a mission: success, failure (also time-up), pause and the rate-us
// prompt, with the pause button and the on-screen controls around them. Opening the success
// dialog is where a won mission is paid and stored.
//
// Expected on the object tagged "MainCamera", next to the audio source that the failure dialog
// stops; the component's own object carries the audio source its sounds play on.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class Canvas;
class GameObject;
class Registry;
}  // namespace platform

namespace sniper {

class GameDialogs_QV38 final : public platform::Component {
 public:
  using ObjectRef = platform::Ref<platform::GameObject>;

  // The scene's dialogs, from its creation; empty once its scene is gone.
  static platform::Ref<GameDialogs_QV38> instance;

  ObjectRef successPanel, failedPanel, pausedPanel, RateUsPanel;
  // The failure dialog's reason lines; the parts that report a failure show the matching one.
  ObjectRef timefailedtext, Civiliankilledtext, Animalkilledtext;
  // May be unset.
  ObjectRef GameControls;
  ObjectRef PauseBtn;
  // May be unset.
  platform::Ref<platform::Canvas> mobileControls;
  platform::AudioClipRef lvlComplete;
  platform::AudioClipRef buttonSound;

  void ClearUI();
  void ShowUI();
  void Dia_Success();
  void Dia_Failed();
  void Dia_TimesUp();
  void Dia_Paused();
  void Dia_Resume();
  void Dia_Restart_Custom();
  void Dia_Rate();
  void Btn_Main();
  void Btn_Restart();
  void Btn_Next();
  void Btn_Resume();

  // The failure dialog has been opened in this scene.
  bool failureShown() const { return diaCalled; }

 protected:
  void onCreate() override;
  void onStart() override;

 private:
  void click();
  void storeProgress();
  void stopMainCameraAudio();
  void setControls(bool shown);

  bool diaCalled = false;
};

void registerGameDialogsComponents(platform::Registry& reg);

}  // namespace sniper
