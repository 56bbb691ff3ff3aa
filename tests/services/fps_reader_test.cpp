// The frame-rate monitor: rounding, the ten-second average, frames of no time, time scale 0,
// and one instance across scene loads.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "services/fps_reader.h"
#include "support/engine_options.h"
#include "support/temp_folder.h"

namespace sniper {
namespace {

// Checks the rounding function on its own, then the FPSReader component in two ways. Some tests
// feed it by hand through addFrame and takeSample, which gives exact inputs, and others let
// engine.step drive it, which brings in the time scale and scene loads. A step of kFrame is one
// sixtieth of a second, so 60 steps make one second of samples.
constexpr double kFrame = 1.0 / 60.0;
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(FpsRounding, HalvesGoToTheEvenNeighbourWithinInt) {
  struct Case {
    double value;
    int expected;
  };
  // Only the first element names its type; the braced ones after it take theirs from it. The value
  // 2147483647.5 would round to one more than int can hold, so it is clamped to kMax, and NaN
  // gives 0.
  for (Case c : {Case{2.5, 2},
                 {3.5, 4},
                 {-2.5, -2},
                 {-3.5, -4},
                 {30.5, 30},
                 {31.5, 32},
                 {45.5, 46},
                 {44.5, 44},
                 {0.49, 0},
                 {59.51, 60},
                 {1e12, kMax},
                 {-1e12, kMin},
                 {2147483647.5, kMax},
                 {std::numeric_limits<double>::infinity(), kMax},
                 {std::nan(""), 0}})
    EXPECT_EQ(roundHalfEven(c.value), c.expected) << c.value;
}

class FpsReaderTest : public ::testing::Test {
 protected:
  FpsReaderTest() : engine(testsupport::optionsFor(data.path())) {}
  // The returned reader has already been through one engine frame, so a test that needs a known
  // start sets the fields itself.
  FPSReader& addReader() {
    auto& r = engine.createObject("FPS").addComponent<FPSReader>();
    engine.step(kFrame);
    return r;
  }
  testsupport::TempFolder data{"sniper-fps"};
  platform::Engine engine;
};

TEST_F(FpsReaderTest, TenSamplesGiveTheRoundedAverage) {
  FPSReader& r = addReader();
  struct Case {
    std::vector<float> samples;
    int average;
  };
  // The sums are 600, 455 and 445, so the averages before rounding are 60, 45.5 and 44.5. The two
  // halves go to the even neighbours, 46 and 44.
  for (const Case& c : {Case{{60, 60, 59, 61, 60, 60, 60, 59, 61, 60}, 60},
                        Case{{45, 46, 45, 46, 45, 46, 45, 46, 45, 46}, 46},
                        Case{{44, 45, 44, 45, 44, 45, 44, 45, 44, 45}, 44}}) {
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
      // Runs before sample i is added, so passes 1 to 9 show that fewer than ten samples have not
      // produced the average.
      EXPECT_EQ(r.AvgFPS == c.average && i > 0, false) << "no average before the tenth sample";
      r.fps = c.samples[i];
      r.takeSample();
    }
    EXPECT_EQ(r.AvgFPS, c.average);
    EXPECT_EQ(r.SecCount, 1);
    EXPECT_EQ(r.TotFps, 0);
    // A value none of the cases expects, so a leftover average cannot trip the check in the next
    // case.
    r.AvgFPS = -1;
  }
}

TEST_F(FpsReaderTest, FramesOfNoTimeAreSkippedAndTheRateSettles) {
  FPSReader& r = addReader();
  r.deltaTime = 0;
  r.fps = 0;
  for (double bad : {0.0, -0.5, std::nan("")}) r.addFrame(bad);
  EXPECT_EQ(r.deltaTime, 0);
  EXPECT_EQ(r.fps, 0);
  r.addFrame(kFrame);
  // A rate this high after one frame of 1/60 s shows that the frame enters the smoothed time only
  // in part. Sixty more bring the rate to about 60.
  EXPECT_GT(r.fps, 500) << "the smoothed time starts from 0";
  for (int i = 0; i < 60; ++i) r.addFrame(kFrame);
  EXPECT_NEAR(r.fps, 60, 0.5);
  r.addFrame(0);
  EXPECT_NEAR(r.fps, 60, 0.5);
}

TEST_F(FpsReaderTest, TimeScaleZeroNeitherInflatesTheRateNorTakesSamples) {
  FPSReader& r = addReader();
  // 630 frames are 10.5 seconds, which leaves half a second of margin after the tenth sample.
  for (int i = 0; i < 10 * 60 + 30; ++i) engine.step(kFrame);
  EXPECT_EQ(r.AvgFPS, 60) << "the first average is there after ten seconds";
  engine.time().timeScale = 0;
  int slot = r.SecCount;
  for (int i = 0; i < 5 * 60; ++i) engine.step(kFrame);
  EXPECT_NEAR(r.fps, 60, 0.5) << "real frame time, not the paused one";
  EXPECT_EQ(r.SecCount, slot) << "the one-second wait does not advance";
  engine.time().timeScale = 1;
  // Two seconds move the slot by one or two places, too few to come round to the same number in a
  // cycle of ten.
  for (int i = 0; i < 2 * 60; ++i) engine.step(kFrame);
  EXPECT_NE(r.SecCount, slot);
}

TEST_F(FpsReaderTest, OneInstanceSurvivesSceneLoads) {
  // Both scenes create a reader of their own, so the second load would leave two if the newcomer
  // did not give way.
  for (const char* name : {"One", "Two"})
    engine.scenes().add(name, [](platform::Engine& e, std::string&) {
      e.createObject("FPS").addComponent<FPSReader>();
      return true;
    });
  ASSERT_TRUE(engine.scenes().loadNow(0));
  engine.step(kFrame);
  FPSReader* first = FPSReader::_Instance.get();
  ASSERT_NE(first, nullptr);
  for (int i = 0; i < 3 * 60; ++i) engine.step(kFrame);
  engine.scenes().load(1);
  engine.step(kFrame);
  engine.step(kFrame);
  EXPECT_EQ(FPSReader::_Instance.get(), first);
  EXPECT_EQ(engine.findObjectsOfType<FPSReader>().size(), 1u);
  // Three seconds of samples take the count from 1 to 4; a restarted reader would be back near 1.
  EXPECT_EQ(first->SecCount, 4) << "sampling goes on across the load";
}

}  // namespace
}  // namespace sniper
