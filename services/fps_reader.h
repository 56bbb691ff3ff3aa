// Measures the frame rate for the whole run: a smoothed rate every frame, one rounded sample per
// second of game time, and the average of ten samples every ten seconds (AvgFPS). One instance
// survives scene loads; later copies remove themselves.
//
// The smoothing follows the real (unscaled) frame time, so pauses and slow motion do not read
// as thousands of frames per second, and a frame of no time at all is skipped rather than
// divided by.
#pragma once

#include <array>

#include "platform/object/component.h"
#include "platform/object/ref.h"
#include "platform/time/routine.h"

namespace platform {
class Registry;
}

namespace sniper {

class FPSReader final : public platform::Component {
 public:
  static platform::Ref<FPSReader> _Instance;

  float deltaTime = 0;  // smoothed real frame time, seconds
  float fps = 0;        // 1 / deltaTime; 0 until the first frame with time
  std::array<float, 10> FPSec{};
  int SecCount = 1;  // 1-based slot of the next sample
  float TotFps = 0;
  int AvgFPS = 0;  // 0 until the first ten samples

  // Feeds one frame of `frameSeconds`; a frame of 0 s or less (or not a number) is skipped.
  void addFrame(double frameSeconds);
  // Stores the current rate as the next sample; the tenth completes the window's average.
  void takeSample();

 protected:
  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

 private:
  platform::Routine sampling();
};

// Nearest integer with halves to the even neighbour, held within int (a NaN gives 0).
int roundHalfEven(double value);

void registerFpsReaderComponents(platform::Registry& reg);

}  // namespace sniper
