// The engine's clocks. All durations are in seconds.
#pragma once

#include <cstdint>

namespace platform {

struct Time {
  // Scaled duration of the current frame (or of the fixed step, inside the physics step).
  double deltaTime = 0;
  // Real duration of the current frame, untouched by the time scale.
  double unscaledDeltaTime = 0;
  // Scaled seconds since the engine started.
  double time = 0;
  // Real seconds since the engine started.
  double unscaledTime = 0;
  // Multiplies frame time; 0 freezes scaled time (and with it timed calls and physics).
  double timeScale = 1;
  // Scaled seconds per physics step.
  double fixedDeltaTime = 0.02;
  // Scaled time reached by the physics steps so far.
  double fixedTime = 0;
  // Longest real frame taken into account, so that a stall does not run hundreds of steps.
  double maximumDeltaTime = 1.0 / 3.0;
  std::int64_t frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace platform
