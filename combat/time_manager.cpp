#include "combat/time_manager.h"

#include <algorithm>
#include <cmath>

#include "combat/play_clock.h"
#include "platform/engine/engine.h"
#include "platform/scene/registry.h"

namespace sniper {

namespace {

constexpr double kSlowestScale = 0.000001;
// The physics step at a scale of 1, in seconds.
constexpr double kNormalFixedStep = 0.02;

double clampScale(double s) { return std::isfinite(s) ? std::clamp(s, kSlowestScale, 1.0) : 1.0; }

}  // namespace

void TimeManager::onUpdate() {
  if (timeScaleHeld()) return;
  platform::Time& t = engine().time();
  // A length of 0 (or a broken one) would divide into infinity or NaN: recover at once.
  double rise = slowDownLength > 0 ? t.unscaledDeltaTime / slowDownLength : 1.0;
  t.timeScale = clampScale(t.timeScale + rise);
  // The physics step shrank with the slow motion; left short at full speed, a frame would run
  // thousands of steps.
  if (stepShortened_) {
    t.fixedDeltaTime = t.timeScale * kNormalFixedStep;
    stepShortened_ = t.timeScale < 1;
  }
}

void TimeManager::DoSlowotion(float timeValue, float duration) {
  slowDownFactor = timeValue;
  slowDownLength = duration;
  if (timeScaleHeld()) return;
  platform::Time& t = engine().time();
  // A factor of 0 would make the physics step 0 long: the slowest scale is kept instead.
  t.timeScale = clampScale(timeValue);
  t.fixedDeltaTime = t.timeScale * kNormalFixedStep;
  stepShortened_ = true;
}

void registerTimeManagerComponents(platform::Registry& reg) {
  reg.component<TimeManager>("TimeManager")
      .field("slowDownFactor", &TimeManager::slowDownFactor)
      .field("slowDownLength", &TimeManager::slowDownLength);
}

}  // namespace sniper
