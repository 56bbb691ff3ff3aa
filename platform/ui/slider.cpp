/*
 * Keeps a slider's value inside its range and tells the listeners when it moves. The value
 * setters, range changes and clicks all end in one private step that constrains the value, stops
 * when nothing changed, stores it and then runs the actions.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/engine/engine.h"

namespace platform {

void Slider::setRange(float minValue, float maxValue) {
  if (std::isnan(minValue) || std::isnan(maxValue)) return;
  if (minValue > maxValue) std::swap(minValue, maxValue);
  min_ = minValue;
  max_ = maxValue;
  change(value_, true);
}

void Slider::setWholeNumbers(bool on) {
  whole_ = on;
  change(value_, true);
}

float Slider::constrain(float v) const {
  v = std::clamp(v, min_, max_);
  if (!whole_) return v;
  // The whole numbers inside the range: rounding an end that is not whole would step past it.
  // A range holding none keeps the value as it is, inside the range.
  const float low = std::ceil(min_), high = std::floor(max_);
  // For a range of 0.5 to 2.5 the whole ends are 1 and 2, so 2.5 rounds to 3 and comes back to 2.
  return low <= high ? std::clamp(std::round(v), low, high) : v;
}

void Slider::change(float v, bool notify) {
  if (std::isnan(v)) return;
  v = constrain(v);
  // This also ends the recursion when an action sets the slider to the value it already has.
  if (v == value_) return;
  value_ = v;
  if (notify && !onValueChanged_.empty())
    onValueChanged_.invoke(value_, engine().log(), gameObject().path());
}

void Slider::setValue(float v) { change(v, true); }
void Slider::setValueWithoutNotify(float v) { change(v, false); }

float Slider::normalizedValue() const {
  return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

void Slider::setNormalizedValue(float t) {
  if (std::isnan(t)) return;
  setValue(min_ + clamp01(t) * (max_ - min_));
}

void Slider::onCreate() {
  // Inserting at i keeps the scene's order and puts it ahead of actions that code added earlier.
  for (std::size_t i = 0; i < sceneOnValueChanged_.size(); ++i)
    onValueChanged_.insert(i, "onValueChanged[" + std::to_string(i) + "]",
                           [fn = std::move(sceneOnValueChanged_[i])](float) { fn(); });
  sceneOnValueChanged_.clear();
}

void Slider::pointerClick(Vec2 p, const UiRect& rect) {
  if (!acceptsClicks()) return;
  auto along = [](float v, float start, float span) { return span > 0 ? (v - start) / span : 0; };
  float t = 0;
  // With x = 100 and a width of 200, a click at 150 gives 0.25, or 0.75 from right to left.
  switch (direction_) {
    case SliderDirection::LeftToRight: t = along(p.x, rect.x, rect.width); break;
    case SliderDirection::RightToLeft: t = 1 - along(p.x, rect.x, rect.width); break;
    case SliderDirection::TopToBottom: t = along(p.y, rect.y, rect.height); break;
    case SliderDirection::BottomToTop: t = 1 - along(p.y, rect.y, rect.height); break;
  }
  setNormalizedValue(t);
}

}  // namespace platform
