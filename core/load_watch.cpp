/*
 * Sleeps one frame before the first test, then polls each frame until no load is pending.
 */
#include "core/load_watch.h"

#include "platform/engine/scenes.h"

namespace sniper {

platform::Routine restoreIfStillHere(platform::Scenes& scenes, std::function<void()> restore) {
  do {
    co_await platform::nextFrame();
  } while (scenes.loadRequested());
  restore();
}

}  // namespace sniper
