/*
 * Closes a share of the gap to the target in the late update, computed from elapsed time so the
 * pace does not depend on frame rate.
 */
#include "core/smooth_follow.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/scene/registry.h"

namespace sniper {

void SmoothFollow::onLateUpdate() {
  platform::GameObject* goal = target.get();
  if (!goal) return;
  double dt = engine().time().deltaTime;
  // With damping 3 and a 0.02 s frame, t is about 0.058. Negative damping counts as 0, which keeps
  // t from going below 0.
  float t = static_cast<float>(1.0 - std::exp(-std::max(0.0f, damping) * dt));
  platform::Transform& self = transform();
  const platform::Transform& to = goal->transform();
  self.setPosition(platform::lerp(self.position(), to.position(), t));
  self.setRotation(platform::slerp(self.rotation(), to.rotation(), t));
}

void registerSmoothFollowComponents(platform::Registry& reg) {
  reg.component<SmoothFollow>("SmoothFollow")
      .field("target", &SmoothFollow::target)
      .field("damping", &SmoothFollow::damping);
}

}  // namespace sniper
