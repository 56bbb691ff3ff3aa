/*
 * Puts a loaded scene's render values in force and empties the stage.
 */
#include "platform/render/render_settings.h"

namespace platform {

void RenderSettings::sceneLoaded() {
  values_ = staged_ ? std::move(*staged_) : RenderValues{};
  // Moving from an optional leaves it engaged, so without this reset the next scene could pick up
  // the leftover.
  staged_.reset();
}

}  // namespace platform
