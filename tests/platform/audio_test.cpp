/*
 * Has sources and the engine's Audio module play clips, then reads back the requests a front end
 * would get. A play, pause or stop becomes an AudioRequest, which goes both to a queue that
 * drainRequests empties and to a history that stays for the tests to compare. Whether a source is
 * playing follows from the clip's length and the time passed through engine.step, so the tests
 * move time by hand. Channel levels and subtitles are read straight from the module, and a last
 * test feeds scene text to the loader to see levels out of range refused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_registry.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"

using namespace platform;
using Kind = AudioRequestKind;

namespace {

// Three frames make 0.3 s, short of the 0.35 s clip, and four make 0.4 s, past it, so no check
// falls on the clip's exact end.
constexpr double kFrame = 0.1;

class AudioTest : public ::testing::Test {
 protected:
  // The position {1, 2, 3} is there to be found again in the requests. For playOnAwake to count,
  // call this inside engine.build, where the waking hooks wait until the flag and the clip are
  // set.
  AudioSource& source(const char* name, AudioClipRef c, bool playOnAwake = false) {
    GameObject& o = engine.createObject(name);
    o.transform().setPosition({1, 2, 3});
    AudioSource& s = o.addComponent<AudioSource>();
    s.setPlayOnAwake(playOnAwake);
    s.setClip(std::move(c));
    return s;
  }
  // Reads the history, not the queue, so a drain before it changes nothing in the result.
  std::vector<Kind> kinds() const {
    std::vector<Kind> out;
    for (const AudioRequest& r : audio().history()) out.push_back(r.kind);
    return out;
  }
  Audio& audio() const { return engine.module<Audio>(); }

  // Mutable so that the const helpers can ask the engine for its module, which is made on the
  // first request.
  mutable Engine engine;
  AudioClipRef shot = makeAudioClip("Shot", 0.35);
  AudioClipRef click = makeToneClip("Click", 0.05, 880);
};

TEST_F(AudioTest, PlayOneShotAndAtPointAreRecordedForTheFrontEnd) {
  AudioSource& gun = source("Gun", shot);
  gun.setVolume(0.5f);
  gun.play();
  gun.playOneShot(click, 0.5f);
  audio().playClipAtPoint(shot, {7, 0, 9}, 0.8f);
  // A call with a null clip leaves no request: of the four calls here three are recorded.
  audio().playClipAtPoint(nullptr, {}, 1);

  ASSERT_THAT(kinds(), ::testing::ElementsAre(Kind::Play, Kind::PlayOneShot, Kind::PlayAtPoint));
  const auto& h = audio().history();
  EXPECT_EQ(h[0].clip, shot);
  EXPECT_EQ(h[0].sourceId, gun.id());
  EXPECT_NE(gun.id(), 0u);
  EXPECT_EQ(h[0].position, (Vec3{1, 2, 3}));
  // The one-shot's factor multiplies the source's own volume: 0.5 x 0.5 = 0.25.
  EXPECT_FLOAT_EQ(h[1].volume, 0.25f);
  EXPECT_EQ(h[2].sourceId, 0u);
  EXPECT_EQ(h[2].position, (Vec3{7, 0, 9}));
  EXPECT_FLOAT_EQ(h[2].spatialBlend, 1);

  std::vector<AudioRequest> drained;
  audio().drainRequests(drained);
  EXPECT_EQ(drained.size(), 3u);
  // drainRequests replaces what the vector held, so a second drain leaves it empty rather than
  // with the old three.
  audio().drainRequests(drained);
  EXPECT_TRUE(drained.empty());
  EXPECT_EQ(audio().history().size(), 3u) << "draining leaves the record";
}

TEST_F(AudioTest, AnUndrainedQueueKeepsTheNewestRequestsOldestFirst) {
  // A headless run never drains: the queue holds the newest requests and the front end, were
  // it to drain later, gets them in the order they were made.
  const std::size_t made = Audio::kMaxQueued + 300;
  // The volume serves as a serial number: i / made stays below 1 and so passes unclamped. With 300
  // more than fit, request 300 must come out first.
  for (std::size_t i = 0; i < made; ++i) audio().playClip(shot, static_cast<float>(i) / made);
  std::vector<AudioRequest> drained;
  audio().drainRequests(drained);
  ASSERT_EQ(drained.size(), Audio::kMaxQueued);
  for (std::size_t i = 0; i < drained.size(); ++i)
    ASSERT_FLOAT_EQ(drained[i].volume, static_cast<float>(i + 300) / made) << "request " << i;
  audio().playClip(click);
  audio().drainRequests(drained);
  ASSERT_EQ(drained.size(), 1u) << "a drain empties the queue";
  EXPECT_EQ(drained[0].clip, click);
}

TEST_F(AudioTest, VolumesReachTheFrontEndWithinZeroToOneEvenFromANaN) {
  // A falloff worked out at zero distance gives 0/0: the mixer must still get a number.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  AudioSource& gun = source("Gun", shot);
  gun.setVolume(nan);
  gun.setSpatialBlend(nan);
  gun.play();
  gun.setVolume(0.5f);
  gun.playOneShot(click, nan);
  // The product is clamped, not the factor: 0.5 x 4 = 2 is sent as 1, where a factor held to 1
  // first would give 0.5.
  gun.playOneShot(click, 4);
  audio().playClipAtPoint(shot, {}, nan);
  audio().playClipAtPoint(shot, {}, -2);
  const std::vector<float> expected = {0, 0, 1, 0, 0};
  ASSERT_EQ(audio().history().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(audio().history()[i].volume, expected[i]) << "request " << i;
  EXPECT_EQ(audio().history()[0].spatialBlend, 0);
}

TEST_F(AudioTest, IsPlayingFollowsRealTimeAndTheClipLength) {
  AudioSource& gun = source("Gun", shot);
  gun.play();
  engine.time().timeScale = 0;  // sound goes on while the game is frozen
  engine.step(kFrame);
  EXPECT_TRUE(gun.isPlaying());
  engine.step(kFrame);
  engine.step(kFrame);
  EXPECT_TRUE(gun.isPlaying());
  engine.step(kFrame);  // 0.4 s > 0.35 s
  EXPECT_FALSE(gun.isPlaying());

  gun.setLoop(true);
  gun.play();
  for (int i = 0; i < 10; ++i) engine.step(kFrame);
  EXPECT_TRUE(gun.isPlaying());
  gun.stop();
  EXPECT_FALSE(gun.isPlaying());

  AudioSource& silent = source("Silent", nullptr);
  engine.log().startCapture();
  silent.play();
  EXPECT_FALSE(silent.isPlaying());
  EXPECT_TRUE(engine.log().capturedContains("AudioSource on 'Silent' cannot play: it has no clip"));
}

TEST_F(AudioTest, PauseAllHoldsPlaybackUntilResumed) {
  AudioSource& gun = source("Gun", shot);
  gun.play();
  engine.step(kFrame);
  audio().pauseAll();
  // Pausing twice must leave one PauseAll request, as the list at the end shows.
  audio().pauseAll();
  EXPECT_TRUE(audio().paused());
  for (int i = 0; i < 10; ++i) engine.step(kFrame);
  EXPECT_TRUE(gun.isPlaying()) << "held, not over";
  audio().resumeAll();
  // One frame was played before the hold, so three more bring it to 0.4 s; the ten held frames
  // count for nothing.
  engine.step(kFrame);
  EXPECT_TRUE(gun.isPlaying());
  engine.step(kFrame);
  engine.step(kFrame);
  EXPECT_FALSE(gun.isPlaying());
  EXPECT_THAT(kinds(), ::testing::ElementsAre(Kind::Play, Kind::PauseAll, Kind::ResumeAll));
}

// One source held on its own (a voice line under a dialog) goes on from where it stopped, so its
// clip ends later by the time it was held.
TEST_F(AudioTest, APausedSourceGoesOnFromWhereItWasHeld) {
  AudioSource& gun = source("Gun", shot);
  gun.unPause();  // not paused: nothing
  gun.play();
  engine.step(kFrame);
  gun.pause();
  const double heldAt = gun.time();
  for (int i = 0; i < 5; ++i) engine.step(kFrame);
  EXPECT_DOUBLE_EQ(gun.time(), heldAt);
  gun.unPause();
  engine.step(kFrame);
  engine.step(kFrame);
  EXPECT_TRUE(gun.isPlaying()) << "0.3 s played of 0.35 s";
  engine.step(kFrame);
  EXPECT_FALSE(gun.isPlaying());
  EXPECT_THAT(kinds(), ::testing::ElementsAre(Kind::Play, Kind::Pause, Kind::UnPause));
}

TEST_F(AudioTest, PlayOnAwakeStartsAndDeactivationStops) {
  AudioSource* music = nullptr;
  engine.build([&] { music = &source("Music", shot, true); });
  EXPECT_TRUE(music->isPlaying());
  music->gameObject().setActive(false);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_THAT(kinds(), ::testing::ElementsAre(Kind::Play, Kind::Stop));
}

// The settings' volumes: the mixer plays each voice at its channel's level, music and effects
// each under the master; the music switch silences the music alone.
TEST_F(AudioTest, ChannelLevelsFollowTheVolumesAndTheMusicSwitch) {
  AudioSource& music = source("Music", shot);
  music.setMusic(true);
  AudioSource& gun = source("Gun", shot);
  engine.step(kFrame);
  music.play();
  gun.play();
  ASSERT_EQ(audio().history().size(), 2u);
  EXPECT_EQ(audio().history()[0].channel, AudioChannel::Music);
  EXPECT_EQ(audio().history()[1].channel, AudioChannel::Effects);

  audio().setVolumes({0.5f, 0.4f, 2.0f});
  // Music is master times music, 0.5 x 0.4 = 0.2; the effects value 2 is cut to 1 before the
  // master is applied, giving 0.5.
  EXPECT_FLOAT_EQ(audio().level(AudioChannel::Music), 0.2f);
  EXPECT_FLOAT_EQ(audio().level(AudioChannel::Effects), 0.5f) << "an effects volume above 1 is 1";
  audio().setMusicMuted(true);
  EXPECT_EQ(audio().level(AudioChannel::Music), 0);
  EXPECT_FLOAT_EQ(audio().level(AudioChannel::Effects), 0.5f);
  audio().setMusicMuted(false);
  audio().setVolumes({0, 1, 1});
  EXPECT_EQ(audio().level(AudioChannel::Music), 0);
  EXPECT_EQ(audio().level(AudioChannel::Effects), 0);
}

TEST_F(AudioTest, ASpokenClipSaysItsSubtitleEachTimeItStarts) {
  AudioSource& voice = source("Voice", shot);
  AudioSource& gun = source("Gun", click);
  voice.setSubtitle("Grace: Clear the town.");
  engine.step(kFrame);
  EXPECT_EQ(audio().spoken().serial, 0u);
  gun.play();
  EXPECT_EQ(audio().spoken().serial, 0u) << "a clip without words says nothing";
  voice.play();
  // The serial counts starts, so the same words said again still show as new: two plays give 2.
  voice.play();
  EXPECT_EQ(audio().spoken().serial, 2u);
  EXPECT_EQ(audio().spoken().text, "Grace: Clear the town.");
  EXPECT_DOUBLE_EQ(audio().spoken().seconds, shot->length);
}

// The front end mixes with what a scene file sets, so the checker holds both levels to 0..1.
TEST(AudioSceneFile, ChecksRefuseLevelsOutsideZeroToOne) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"volume": 1.5})", "volume"},
      {R"({"spatialBlend": 3})", "spatialBlend"},
      {R"({"spatialBlend": -0.5})", "spatialBlend"},
      {R"({"volume": 0, "spatialBlend": 1})", ""},
  };
  Registry reg;
  registerAudioComponents(reg);
  LoadOptions options;
  options.runChecks = true;
  for (const auto& [fields, field] : cases) {
    Engine engine;
    SceneLoad load;
    // A fresh engine takes each case, and the lambda's result tells buildOrDiscard whether the
    // load succeeded.
    engine.buildOrDiscard([&] {
      load = loadSceneText(engine, reg,
                           std::string(R"({"format": "sniper-scene", "objects": [{"name": "Gun",
                               "components": [{"type": "AudioSource", "fields": )") +
                               fields + "}]}]}",
                           "range.scene.json", ".", options);
      return load.ok();
    });
    if (std::string_view(field).empty()) {
      EXPECT_TRUE(load.ok()) << fields;
      continue;
    }
    // A bad case must give one problem that names its field. Volume 0 with blend 1 is the accepted
    // case and shows that the ends of the range are allowed.
    ASSERT_EQ(load.problems.size(), 1u) << fields;
    EXPECT_EQ(load.problems[0].field, field);
  }
}

}  // namespace
