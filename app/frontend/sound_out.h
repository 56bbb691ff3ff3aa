// Plays the engine's audio requests through SDL audio: a fixed set of voices mixed in the
// device's callback. Clips without samples are synthesised once by name (see synth.h).
#pragma once

#include <SDL.h>

#include <array>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/engine/engine.h"

namespace sniper::frontend {

class SoundOut {
 public:
  SoundOut() = default;
  ~SoundOut();
  SoundOut(const SoundOut&) = delete;
  SoundOut& operator=(const SoundOut&) = delete;

  // Opens the default device, or the dummy driver when there is none (said in one line on
  // `err`). Returns false, after one line on `err`, when not even that opens: the game then
  // runs silent.
  bool open(std::ostream& err);
  bool isOpen() const { return device_ != 0; }
  const char* driverName() const;

  // Takes this frame's requests from the engine and starts, stops and holds voices. Call once
  // per frame after Engine::step; without a device the requests are only taken.
  void update(platform::Engine& engine);
  // Voices sounding now (tests).
  int activeVoices() const;

 private:
  struct Voice {
    platform::AudioClipRef clip;  // with samples
    double position = 0;          // in clip samples
    double step = 1;              // clip samples per device sample
    float left = 0, right = 0;    // gains
    std::uint64_t sourceId = 0;
    platform::AudioChannel channel = platform::AudioChannel::Effects;
    bool oneShot = false;
    bool loop = false;
    bool paused = false;
    bool active = false;
  };
  static void callback(void* self, Uint8* stream, int bytes);
  void mix(float* out, int frames);
  void start(const platform::AudioRequest& r, platform::Engine& engine);
  platform::AudioClipRef playable(const platform::AudioClipRef& clip);

  static constexpr std::size_t kVoices = 32;
  SDL_AudioDeviceID device_ = 0;
  int rate_ = 48000;
  int channels_ = 2;
  bool allPaused_ = false;
  // The channels' levels as the game set them (platform::Audio::level), read by the mixer.
  float effectsLevel_ = 1, musicLevel_ = 1;
  std::array<Voice, kVoices> voices_{};
  std::vector<platform::AudioRequest> requests_;
  std::map<std::string, platform::AudioClipRef, std::less<>> synthesised_;
};

}  // namespace sniper::frontend
