/*
 * Runs the click actions while clicks are accepted; onCreate() first merges the scene's list into
 * them.
 */
#include "platform/ui/button.h"

#include <string>

#include "platform/engine/engine.h"

namespace platform {

bool Button::click() {
  if (!acceptsClicks()) return false;
  onClick_.invoke(engine().log(), gameObject().path());
  return true;
}

void Button::pointerClick(Vec2, const UiRect&) { click(); }

void Button::onCreate() {
  // Inserting at i keeps the scene's order, ahead of actions already added.
  for (std::size_t i = 0; i < sceneOnClick_.size(); ++i)
    onClick_.insert(i, "onClick[" + std::to_string(i) + "]", std::move(sceneOnClick_[i]));
  sceneOnClick_.clear();
}

}  // namespace platform
