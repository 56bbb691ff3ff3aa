/*
 * Tests how a clip's name and length become synthesised samples, and how a SoundOut plays clips
 * for an engine. Plays, stops and pauses are requested on the engine's audio objects, and update()
 * is called after them before the voice count is read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "app/frontend/sound_out.h"
#include "app/frontend/synth.h"
#include "platform/audio/audio_source.h"
#include "support/temp_folder.h"

using namespace sniper::frontend;
using namespace platform;

namespace {

TEST(Synth, ClipNamesPickTheSound) {
  const std::pair<const char*, SynthKind> cases[] = {
      {"SniperShot", SynthKind::Shot},         {"gunfire", SynthKind::Shot},
      {"Explosion_big", SynthKind::Explosion}, {"UI Click", SynthKind::Click},
      {"TypingTick", SynthKind::Typing},       {"radio_voice", SynthKind::Voice},
      {"hit_marker", SynthKind::Hit},          {"BulletImpact", SynthKind::Hit},
      {"Ambience", SynthKind::Tone},
  };
  for (auto [name, kind] : cases) EXPECT_EQ(synthKindFor(name), kind) << name;

  AudioClipRef named = makeAudioClip("Explosion", 0);
  AudioClipRef made = synthesise(*named, 22050);
  EXPECT_GT(made->length, 0.5) << "a clip with no length gets its kind's own";
  // The cast drops any fraction of a sample, so the expected count is rounded down.
  EXPECT_EQ(made->samples.size(), static_cast<std::size_t>(made->length * 22050));
  AudioClipRef timed = synthesise(*makeAudioClip("Shot", 0.2), 22050);
  // 0.2 s at 22050 samples a second is 4410 samples.
  EXPECT_EQ(timed->samples.size(), 4410u) << "a clip's own length is kept";
}

class SoundOutTest : public ::testing::Test {
 protected:
  SoundOutTest() : engine(options(data)) {}
  static EngineOptions options(const testsupport::TempFolder& folder) {
    EngineOptions o;
    o.dataDir = folder.path();
    return o;
  }
  static void wait(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
  // Declared before engine because the constructor reads this folder through options(). Members
  // are destroyed in reverse order, so sound goes first, then the engine, and the folder last.
  testsupport::TempFolder data{"sniper-sound"};
  Engine engine;
  SoundOut sound;
};

TEST_F(SoundOutTest, PlaysStopsAndHoldsEverythingOnPauseAll) {
  std::ostringstream err;
  ASSERT_TRUE(sound.open(err)) << err.str();
  AudioSource& source = engine.createObject("Radio").addComponent<AudioSource>();
  source.setPlayOnAwake(false);
  source.setClip(makeAudioClip("radio voice", 2.0));
  source.play();
  sound.update(engine);
  EXPECT_EQ(sound.activeVoices(), 1) << "a clip without samples is synthesised and played";
  source.stop();
  sound.update(engine);
  EXPECT_EQ(sound.activeVoices(), 0);

  engine.module<Audio>().pauseAll();
  engine.module<Audio>().playClipAtPoint(makeAudioClip("click", 0.05), {0, 0, 0});
  sound.update(engine);
  // The clip lasts 0.05 s, so after 0.3 s it would have run out had it not been held.
  wait(0.3);
  EXPECT_EQ(sound.activeVoices(), 1) << "held while everything is paused";
  engine.module<Audio>().resumeAll();
  sound.update(engine);
  // No update() follows this wait, so the voice has to end by itself.
  wait(0.4);
  EXPECT_EQ(sound.activeVoices(), 0) << "ran out once resumed";
}

}  // namespace
