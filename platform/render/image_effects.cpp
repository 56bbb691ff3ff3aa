/*
 * Bounds the colour fringe width, turning NaN into the lower limit because std::clamp would pass
 * it on.
 */
#include "platform/render/image_effects.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

float within(float v, float lo, float hi) { return std::isnan(v) ? lo : std::clamp(v, lo, hi); }

}  // namespace

void VignetteEffect::setChromaticAberration(float pixels) { aberration_ = within(pixels, 0, 20); }

}  // namespace platform
