/*
 * Ties the visibility of the glow to the enabled state of the button's Animator and drives its
 * alpha with a sine of real time.
 */
#include "menus/level_pulse.h"

#include <cmath>
#include <numbers>

#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/scene/registry.h"
#include "platform/ui/image.h"

namespace sniper {

void LevelPulse::onUpdate() {
  platform::Transform* glow = transform().find("Glow");
  if (!glow) return;
  const auto* animator = gameObject().getComponent<platform::Animator>();
  const bool on = animator && animator->enabled();
  glow->gameObject().setActive(on);
  if (!on) return;
  if (auto* image = glow->gameObject().getComponent<platform::Image>()) {
    const double phase = engine().time().unscaledTime * rate * 2 * std::numbers::pi;
    platform::Color c = image->color();
    // Alpha swings between 0.55 - 0.45 = 0.10 and 0.55 + 0.45 = 1.00, so the glow never fades out
    // fully; at rate 0.8 one breath takes 1.25 seconds.
    c.a = static_cast<float>(0.55 + 0.45 * std::sin(phase));
    image->setColor(c);
  }
}

void registerLevelPulseComponents(platform::Registry& reg) {
  reg.component<LevelPulse>("LevelPulse").field("rate", &LevelPulse::rate);
}

}  // namespace sniper
