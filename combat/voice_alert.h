// An alert zone: a trigger volume that shows an alert message for 4 s of game time when the
// player walks into it, and then removes itself. Each zone fires once.
#pragma once

#include "platform/object/component.h"
#include "platform/object/ref.h"
#include "platform/time/routine.h"

namespace platform {
class AudioSource;
class Collider;
class GameObject;
class Registry;
}  // namespace platform

namespace sniper {

class Voice_Alert final : public platform::Component {
 public:
  // The alert message shown to the player.
  platform::Ref<platform::GameObject> AlertText;
  // The alert's voice, set in the scene; nothing plays it.
  platform::Ref<platform::AudioSource> Alert_msg;

  void AlertOn();
  platform::Routine AlertOff();

 protected:
  void onTriggerEnter(platform::Collider& other) override;

 private:
  bool fired_ = false;
};

void registerVoiceAlertComponents(platform::Registry& reg);

}  // namespace sniper
