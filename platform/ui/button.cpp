#include "platform/ui/button.h"

#include "platform/engine/engine.h"

namespace platform {

bool Button::click() {
  if (!acceptsClicks()) return false;
  onClick_.invoke(engine().log(), gameObject().path());
  return true;
}

void Button::pointerClick(Vec2, const UiRect&) { click(); }

}  // namespace platform
