// Audio sources: a sound player on an object.
//
// isPlaying() holds from play() until the clip's length of playback time has passed (real time,
// see platform/audio/audio.h), for ever when looping, and not while the source is paused or
// stopped. One-shots do not count. Disabling the source or deactivating its object stops it;
// with playOnAwake the clip starts each time the source becomes enabled on an active object.
#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/object/component.h"

namespace platform {

class Registry;

class AudioSource final : public Component {
 public:
  friend void registerAudioComponents(Registry& reg);

  const AudioClipRef& clip() const { return clip_; }
  // Does not stop what is playing; the next play() uses the new clip.
  void setClip(AudioClipRef c) { clip_ = std::move(c); }
  // 0..1.
  float volume() const { return volume_; }
  void setVolume(float v) { volume_ = unitLevel(v); }
  bool loop() const { return loop_; }
  void setLoop(bool on) { loop_ = on; }
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool on) { playOnAwake_ = on; }
  // 0 flat, 1 positional.
  float spatialBlend() const { return spatialBlend_; }
  void setSpatialBlend(float b) { spatialBlend_ = unitLevel(b); }
  // Music plays at the music volume, everything else at the effects volume.
  bool music() const { return music_; }
  void setMusic(bool on) { music_ = on; }
  // The words of a spoken clip, shown as a subtitle each time play() starts it (empty: none).
  const std::string& subtitle() const { return subtitle_; }
  void setSubtitle(std::string text) { subtitle_ = std::move(text); }

  // Starts the clip from the start (restarts it when playing). Without a clip, or on a disabled
  // source or inactive object, nothing plays and a warning names the object.
  void play();
  void stop();
  // Holds the clip where it is; unPause goes on from there. Nothing when not playing.
  void pause();
  void unPause();
  bool isPlaying() const;
  // Playback seconds into the clip (0 when stopped).
  double time() const;
  // Plays `clip` once on top of the source's own clip, at the source's volume times `volumeScale`.
  void playOneShot(const AudioClipRef& clip, float volumeScale = 1);

  // Identifies this source in the audio requests; 0 until the source has been brought to life.
  std::uint64_t id() const { return id_; }

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  enum class State { Stopped, Playing, Paused };
  Audio& audio() const;
  AudioRequest request(AudioRequestKind kind) const;
  double elapsed() const;

  AudioClipRef clip_;
  float volume_ = 1;
  float spatialBlend_ = 0;
  bool loop_ = false;
  bool music_ = false;
  std::string subtitle_;
  bool playOnAwake_ = true;
  State state_ = State::Stopped;
  double startedAt_ = 0;  // Audio::clock() of the start, moved on by every pause
  double pausedAt_ = 0;
  double length_ = 0;  // of the clip that play() started
  std::uint64_t id_ = 0;
};

}  // namespace platform
