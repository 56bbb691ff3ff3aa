// Water: a player entering gets the swimming animation controller, a player leaving gets the
// running one back, whatever they had before. The two animators only hold the controllers.
#pragma once

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class Registry;
class Animator;
class Collider;
}  // namespace platform

namespace sniper {

class Swim_now final : public platform::Component {
 public:
  platform::Ref<platform::Animator> anim2_with_Swim;
  platform::Ref<platform::Animator> anim2_with_Run;
  // The last animator switched.
  platform::Ref<platform::Animator> anim;

 protected:
  void onTriggerEnter(platform::Collider& other) override;
  void onTriggerExit(platform::Collider& other) override;

 private:
  void giveController(platform::Collider& other, const platform::Ref<platform::Animator>& from);
};

void registerSwimNowComponents(platform::Registry& reg);

}  // namespace sniper
