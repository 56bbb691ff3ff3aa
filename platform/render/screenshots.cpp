/*
 * Closes a pending screenshot request and records its outcome.
 */
#include "platform/render/screenshots.h"

namespace platform {

void Screenshots::finish(bool saved, std::string error) {
  if (!pending_) return;
  // Raised on failure too, so a caller can compare serials to notice completion even when file and
  // outcome repeat.
  last_.serial += 1;
  last_.file = *pending_;
  last_.saved = saved;
  last_.error = saved ? std::string() : std::move(error);
  pending_.reset();
}

void Screenshots::frameEnd() {
  if (pending_ && !captureAvailable_) finish(false, "there is no window to capture");
}

}  // namespace platform
