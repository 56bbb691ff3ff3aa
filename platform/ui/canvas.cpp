#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/ui/ui_focus.h"
#include "platform/ui/ui_input.h"

namespace platform {

float Canvas::scaleFactor(Vec2 screenSize) const {
  if (scaleMode_ == CanvasScaleMode::ConstantPixelSize || screenSize.x <= 0 || screenSize.y <= 0)
    return 1.0f;
  // Mixed in log space, so that a screen twice as wide and half as tall keeps the scale 1.
  float byWidth = std::log2(screenSize.x / reference_.x);
  float byHeight = std::log2(screenSize.y / reference_.y);
  return std::exp2(byWidth + (byHeight - byWidth) * match_);
}

Canvas* Canvas::rootOf(const GameObject& object) {
  Canvas* root = nullptr;
  for (const GameObject* o = &object; o; o = o->parentObject())
    if (Canvas* c = o->getComponent<Canvas>()) root = c;
  return root;
}

// The focus comes after the click routing, so a click and a press in one frame go in that order.
void Canvas::onCreate() {
  engine().module<UiInput>();
  engine().module<UiFocus>();
}

}  // namespace platform
