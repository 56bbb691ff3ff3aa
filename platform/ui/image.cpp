/*
 * Stores an image's fill fraction, turning NaN into 0 before clamping.
 */
#include "platform/ui/image.h"

#include <cmath>

namespace platform {

void Image::setFillAmount(float f) { fillAmount_ = std::isnan(f) ? 0.0f : clamp01(f); }

}  // namespace platform
