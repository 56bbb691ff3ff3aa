// A simpler menu controller with its own exit dialog: Play and Continue load the next scene of
// the build list.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class GameObject;
class Registry;
}  // namespace platform

namespace sniper {

class MenuManager final : public platform::Component {
 public:
  using ObjectRef = platform::Ref<platform::GameObject>;

  // True until the run's first Play or Continue.
  static bool mainmenufirst;

  ObjectRef dialogexit;
  // The controls the exit dialog hides.
  ObjectRef play, feedback, exitbt, playerobj1;
  // Played through the audio source on the same object.
  platform::AudioClipRef buttonSound;

  void Play();
  void Continue();
  void FeedBack();
  void Exit();
  void ButtonYes();
  void ButtonNo();

 private:
  void sound();
  void loadNextScene();
  void setControls(bool shown);
};

void registerMenuManagerComponents(platform::Registry& reg);

}  // namespace sniper
