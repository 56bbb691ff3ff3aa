/*
 * Binds the animator's private controller and speed members directly, which its friend declaration
 * permits, and exposes play() as "Play".
 */
#include "platform/anim/anim_registry.h"

#include "platform/anim/animator.h"
#include "platform/scene/registry.h"

namespace platform {

void registerAnimComponents(Registry& reg) {
  reg.component<Animator>("Animator")
      .field("controller", &Animator::controller_)
      .field("speed", &Animator::speed_)
      .op("Play", &Animator::play);
}

}  // namespace platform
