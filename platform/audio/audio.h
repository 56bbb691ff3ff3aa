// The audio model: every sound the game asks for, as requests that the front end plays and
// tests read. Nothing here makes a sound.
//
// The front end calls drainRequests() once per frame, after Engine::step, and plays, stops or
// pauses its voices accordingly; requests name the source they concern by its id so that a stop
// can find that source's voices. A headless run may never drain: the queue then keeps only the
// newest kMaxQueued requests, each new one replacing the oldest in place. history() keeps the
// newest requests too, for tests and bots.
//
// Playback time is real time (it goes on while the time scale is 0, as sound does on a paused
// game) and stands still while all audio is paused.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/request_ring.h"
#include "platform/engine/module.h"
#include "platform/math/vec.h"

namespace platform {

enum class AudioRequestKind {
  Play,         // a source starts its clip (from the start)
  PlayOneShot,  // a source plays a clip once over whatever it plays
  PlayAtPoint,  // a clip once at a world position (or flat), belonging to no source
  Stop,         // a source stops everything it plays
  Pause,        // a source holds its clip
  UnPause,      // and goes on with it
  PauseAll,     // every voice holds
  ResumeAll,    // and goes on
};

// What a sound is, for the mixer's levels: music, or every other sound (effects, voices).
enum class AudioChannel : std::uint8_t { Effects, Music };

// The player's volumes, 0..1; music and effects are each also scaled by the master.
struct AudioVolumes {
  float master = 1, music = 1, effects = 1;
};

// A volume or blend for the mixer: within 0..1, a NaN (a falloff at zero distance) as 0.
inline float unitLevel(float v) { return std::isnan(v) ? 0.0f : clamp01(v); }

struct AudioRequest {
  AudioRequestKind kind = AudioRequestKind::Play;
  AudioClipRef clip;  // empty for Stop, Pause, UnPause, PauseAll and ResumeAll
  float volume = 1;   // 0..1, the source's volume times any one-shot scale
  bool loop = false;
  // World position: the source's object for source requests, the point for PlayAtPoint.
  Vec3 position;
  // 0 plays flat (2D), 1 fully positional; PlayAtPoint is 1, or 0 from playClip.
  float spatialBlend = 0;
  std::uint64_t sourceId = 0;  // 0: no source
  AudioChannel channel = AudioChannel::Effects;
  std::int64_t frame = 0;  // the engine frame it was made in
};

class Audio : public EngineModule {
 public:
  static constexpr std::size_t kMaxQueued = 1024;
  static constexpr std::size_t kDefaultHistory = 4096;

  explicit Audio(Engine& engine) : EngineModule(engine) {}

  // Plays `clip` once at a world position; an empty clip is ignored.
  void playClipAtPoint(const AudioClipRef& clip, Vec3 position, float volume = 1);
  // Plays `clip` once, flat (heard the same wherever the listener is); an empty clip is ignored.
  void playClip(const AudioClipRef& clip, float volume = 1);

  // Holds every sound (the sound switch of the settings). Sounds started while paused start
  // held. Repeated calls do nothing more.
  void pauseAll();
  void resumeAll();
  bool paused() const { return paused_; }

  // The mixer scales every voice by its channel's level at once, also the ones playing.
  void setVolumes(AudioVolumes volumes);
  // Silences the music alone (the music switch of the settings); the volumes stay as they are.
  void setMusicMuted(bool muted) { musicMuted_ = muted; }
  // The level a voice of `channel` plays at now, 0..1.
  float level(AudioChannel channel) const;

  // The words of the newest spoken line (AudioSource's subtitle, or any line the game says),
  // for the subtitles: `serial` grows with each line, `at` is the real time it was said and
  // `seconds` how long it is heard.
  struct SpokenLine {
    std::string text;
    double at = 0;
    double seconds = 0;
    std::uint64_t serial = 0;
  };
  void say(std::string text, double seconds);
  const SpokenLine& spoken() const { return spoken_; }

  // Real seconds of playback since the engine started, not counting time while paused.
  double clock() const;

  // Moves the queued requests into `into` (cleared first), oldest first.
  void drainRequests(std::vector<AudioRequest>& into);
  const RequestRing<AudioRequest>& history() const { return history_; }
  void clearHistory() { history_.clear(); }

  // Used by AudioSource.
  void submit(AudioRequest request);
  std::uint64_t newSourceId() { return ++lastSourceId_; }

 private:
  RequestRing<AudioRequest> queue_{kMaxQueued};
  RequestRing<AudioRequest> history_{kDefaultHistory};
  std::uint64_t lastSourceId_ = 0;
  double pausedAt_ = 0;
  double pausedTotal_ = 0;
  bool paused_ = false;
  AudioVolumes volumes_;
  SpokenLine spoken_;
  bool musicMuted_ = false;
};

}  // namespace platform
