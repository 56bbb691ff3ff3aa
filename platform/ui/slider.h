// Sliders: a value between a minimum and a maximum, set by the player with a click along the
// slider's rectangle (left end the minimum, right end the maximum, for the default direction).
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_actions.h"

namespace platform {

class Registry;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable {
 public:
  friend void registerUiComponents(Registry& reg);

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  // Sets both ends (swapped when given the wrong way round) and keeps the value within them.
  void setRange(float minValue, float maxValue);
  bool wholeNumbers() const { return whole_; }
  // On: the value is rounded to the nearest whole number within the range (left as it is when
  // the range holds no whole number).
  void setWholeNumbers(bool on);
  SliderDirection direction() const { return direction_; }

  float value() const { return value_; }
  // Kept within the range (rounded with wholeNumbers; a NaN is ignored); runs onValueChanged
  // when the value changes.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  // 0 at the minimum, 1 at the maximum (0 when the range is empty).
  float normalizedValue() const;
  void setNormalizedValue(float t);

  // Runs with the new value after every change.
  UiValueActionList& onValueChanged() { return onValueChanged_; }

  // Sets the value from where along the rectangle the click is, when interactable.
  void pointerClick(Vec2 screenPoint, const UiRect& rect) override;

 protected:
  // A scene file's list (operations that read the slider) goes first.
  void onCreate() override;

 private:
  float constrain(float v) const;
  void change(float v, bool notify);

  UiValueActionList onValueChanged_;
  std::vector<std::function<void()>> sceneOnValueChanged_;
  float min_ = 0;
  float max_ = 1;
  float value_ = 0;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  bool whole_ = false;
};

}  // namespace platform
