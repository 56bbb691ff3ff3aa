/*
 * Each frame's time goes through addFrame into the smoothed rate, and a routine started in onStart
 * hands that rate to takeSample once a second. The two paths meet only in fps, so a sample is the
 * smoothed rate at that moment. Copies not held in _Instance start no routine.
 */
#include "services/fps_reader.h"

#include <cmath>
#include <limits>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/scene/registry.h"

namespace sniper {

using namespace platform;

Ref<FPSReader> FPSReader::_Instance;

// Clamps before the cast, since converting a double outside int's range is undefined. On an exact
// half the floor's parity decides: 2.5 gives 2, 3.5 gives 4, and -2.5 has floor -3 and gives -2.
int roundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  constexpr double lo = std::numeric_limits<int>::min();
  constexpr double hi = std::numeric_limits<int>::max();
  if (value <= lo) return std::numeric_limits<int>::min();
  if (value >= hi) return std::numeric_limits<int>::max();
  double floor = std::floor(value);
  double diff = value - floor;
  double rounded = floor;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(floor, 2.0) != 0)) rounded = floor + 1;
  if (rounded >= hi) return std::numeric_limits<int>::max();
  return static_cast<int>(rounded);
}

void FPSReader::onCreate() {
  if (FPSReader* live = _Instance.get(); live && live != this && !live->isDestroyed()) {
    engine().log().debug("FPSReader: a second copy on '" + gameObject().name() + "' removed");
    engine().destroy(gameObject());
  } else {
    _Instance = this;
  }
  // Only a root object can be kept; a monitor placed deeper lives with its scene.
  if (!gameObject().transform().parent()) engine().keepAcrossLoads(gameObject());
}

void FPSReader::onStart() {
  if (_Instance.get() != this) return;
  FPSec.fill(0);
  startRoutine(sampling());
}

void FPSReader::onUpdate() { addFrame(engine().time().unscaledDeltaTime); }

void FPSReader::addFrame(double frameSeconds) {
  if (!(frameSeconds > 0)) return;
  // Moves a tenth of the way to the new time. From the initial 0, a first frame of 0.02 s gives
  // 0.002 and a rate of 500.
  deltaTime += (static_cast<float>(frameSeconds) - deltaTime) * 0.1f;
  if (deltaTime > 0) fps = 1.0f / deltaTime;
}

void FPSReader::takeSample() {
  FPSec[static_cast<std::size_t>(SecCount - 1)] = static_cast<float>(roundHalfEven(fps));
  ++SecCount;
  // The window is averaged as soon as its tenth sample is in, so AvgFPS is there at 10 s.
  if (SecCount > static_cast<int>(FPSec.size())) {
    // Nine samples of 60 and one of 55 sum to 595, and 59.5 rounds to 60.
    for (float sample : FPSec) TotFps += sample;
    AvgFPS = roundHalfEven(static_cast<double>(TotFps) / 10.0);
    SecCount = 1;
    TotFps = 0;
  }
}

Routine FPSReader::sampling() {
  while (true) {
    co_await waitSeconds(1);
    takeSample();
  }
}

void registerFpsReaderComponents(Registry& reg) { reg.component<FPSReader>("FPSReader"); }

}  // namespace sniper
