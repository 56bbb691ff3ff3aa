// What widgets that draw something share: a colour, and whether they catch pointer clicks.
// A click caught by a graphic goes to the first enabled Button or Slider on its object or its
// parents (see platform/ui/ui_input.h).
#pragma once

#include "platform/math/vec.h"
#include "platform/object/component.h"

namespace platform {

class Registry;

class Graphic : public Component {
 public:
  friend void registerUiComponents(Registry& reg);

  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on) { raycastTarget_ = on; }

 protected:
  explicit Graphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}

 private:
  Color color_ = Color::white();
  bool raycastTarget_;
};

}  // namespace platform
