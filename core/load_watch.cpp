#include "core/load_watch.h"

namespace sniper {

platform::Routine restoreIfStillHere(std::function<void()> restore) {
  co_await platform::nextFrame();
  restore();
}

}  // namespace sniper
