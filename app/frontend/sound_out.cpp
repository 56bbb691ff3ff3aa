/*
 * Turns the engine's queued audio requests into voices and mixes them into float frames whenever
 * SDL asks for more. Two threads meet here: update() runs with the game's frame and the callback
 * on SDL's audio thread. Both use the voices, the levels and the pause flag, so update() holds the
 * device lock while it changes them. start() fixes a voice's gains once, so a listener who moves
 * later does not alter a sound already playing.
 */
#include "app/frontend/sound_out.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "app/frontend/synth.h"
#include "platform/render/camera.h"

namespace sniper::frontend {

using namespace platform;

namespace {

// Only the rate may differ from what is asked; SDL converts the sample format and channel count
// itself. A buffer of 512 frames at 48000 Hz lasts about 10.7 ms. The device opens paused, so rate
// and channels are stored before the first callback. On failure both keep their old values and the
// result is 0.
SDL_AudioDeviceID openDevice(int& rate, int& channels, void* self, SDL_AudioCallback cb) {
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = cb;
  want.userdata = self;
  SDL_AudioDeviceID id =
      SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (id) {
    rate = have.freq;
    channels = have.channels;
  }
  return id;
}

}  // namespace

SoundOut::~SoundOut() {
  if (!device_) return;
  // Closing waits for a running callback to end, so the mixer cannot touch voices that are being
  // destroyed.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundOut::open(std::ostream& err) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    device_ = openDevice(rate_, channels_, this, &SoundOut::callback);
    if (device_) {
      SDL_PauseAudioDevice(device_, 0);
      return true;
    }
    // SDL picks its driver when the subsystem starts, so it has to be shut down before the dummy
    // driver can be chosen.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  std::string why = SDL_GetError();
  // The dummy driver pulls the callback in real time, so sound-driven timing still holds.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    device_ = openDevice(rate_, channels_, this, &SoundOut::callback);
    if (device_) {
      err << "sniper: no sound device (" << why << "); playing without sound\n";
      SDL_PauseAudioDevice(device_, 0);
      return true;
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  err << "sniper: no sound (" << why << "); the game goes on silent\n";
  return false;
}

const char* SoundOut::driverName() const { return device_ ? SDL_GetCurrentAudioDriver() : "none"; }

// Clips with samples pass through unchanged. Others are cached by name alone, so equal names share
// one sound. They are made at 22050 Hz whatever the device's rate, and the voice's step makes up
// the difference.
AudioClipRef SoundOut::playable(const AudioClipRef& clip) {
  if (!clip) return nullptr;
  if (!clip->samples.empty() && clip->sampleRate > 0) return clip;
  auto it = synthesised_.find(clip->name);
  if (it == synthesised_.end())
    it = synthesised_.emplace(clip->name, synthesise(*clip, 22050)).first;
  return it->second;
}

// Runs with the device locked, since it writes a voice the mixer may be reading.
void SoundOut::start(const AudioRequest& r, Engine& engine) {
  AudioClipRef clip = playable(r.clip);
  if (!clip || clip->samples.empty()) return;
  float gain = r.volume, pan = 0;
  if (r.spatialBlend > 0)
    if (const Camera* listener = Camera::rendering(engine)) {
      const Transform& t = listener->transform();
      Vec3 to = r.position - t.position();
      float d = length(to);
      // Full volume within 1 unit, then falling with distance: at 13 units a fully spatial sound
      // has 1 / (1 + 12 / 12) = 0.5 of its gain.
      float falloff = 1.0f / (1.0f + std::max(d - 1.0f, 0.0f) / 12.0f);
      gain *= 1 - r.spatialBlend + r.spatialBlend * falloff;
      // A sound at the listener's own position has no direction; the check avoids dividing by zero
      // and leaves it centred.
      if (d > 1e-3f) pan = r.spatialBlend * dot(to / d, t.right()) * 0.8f;
    }
  // A free voice, or else the first one is cut short: a new sound matters more than an old one.
  Voice* slot = nullptr;
  for (Voice& v : voices_)
    if (!v.active) {
      slot = &v;
      break;
    }
  if (!slot) slot = &voices_[0];
  Voice v;
  v.clip = std::move(clip);
  // A 22050 Hz clip on a 48000 Hz device moves about 0.459 clip samples per frame.
  v.step = static_cast<double>(v.clip->sampleRate) / rate_;
  // Panning only lowers the far side: pan 0.8 gives left 0.2 and right 1 times the gain.
  v.left = gain * std::min(1.0f, 1 - pan);
  v.right = gain * std::min(1.0f, 1 + pan);
  v.sourceId = r.sourceId;
  v.channel = r.channel;
  // One-shots are skipped when their source plays again, pauses or unpauses, but Stop ends them
  // too.
  v.oneShot = r.kind != AudioRequestKind::Play;
  v.loop = r.loop && r.kind == AudioRequestKind::Play;
  v.active = true;
  *slot = std::move(v);
}

void SoundOut::update(Engine& engine) {
  Audio& audio = engine.module<Audio>();
  // Drained before the device check, so requests do not pile up when there is no sound.
  audio.drainRequests(requests_);
  if (!device_) return;
  SDL_LockAudioDevice(device_);
  effectsLevel_ = audio.level(platform::AudioChannel::Effects);
  musicLevel_ = audio.level(platform::AudioChannel::Music);
  // Id 0 matches no voice, so sounds without a source never stop one another. With mainOnly set,
  // one-shots are left alone.
  auto forSource = [&](std::uint64_t id, bool mainOnly, auto&& fn) {
    for (Voice& v : voices_)
      if (v.active && v.sourceId == id && id != 0 && (!mainOnly || !v.oneShot)) fn(v);
  };
  for (const AudioRequest& r : requests_) {
    switch (r.kind) {
      case AudioRequestKind::Play:
        forSource(r.sourceId, true, [](Voice& v) { v.active = false; });
        start(r, engine);
        break;
      case AudioRequestKind::PlayOneShot:
      case AudioRequestKind::PlayAtPoint: start(r, engine); break;
      case AudioRequestKind::Stop:
        forSource(r.sourceId, false, [](Voice& v) { v.active = false; });
        break;
      case AudioRequestKind::Pause:
        forSource(r.sourceId, true, [](Voice& v) { v.paused = true; });
        break;
      case AudioRequestKind::UnPause:
        forSource(r.sourceId, true, [](Voice& v) { v.paused = false; });
        break;
      case AudioRequestKind::PauseAll: allPaused_ = true; break;
      case AudioRequestKind::ResumeAll: allPaused_ = false; break;
    }
  }
  SDL_UnlockAudioDevice(device_);
}

// Locks because the callback clears the active flag when a clip ends. Paused voices are counted.
int SoundOut::activeVoices() const {
  if (device_) SDL_LockAudioDevice(device_);
  int n = 0;
  for (const Voice& v : voices_) n += v.active ? 1 : 0;
  if (device_) SDL_UnlockAudioDevice(device_);
  return n;
}

void SoundOut::callback(void* self, Uint8* stream, int bytes) {
  auto* out = reinterpret_cast<float*>(stream);
  auto* sound = static_cast<SoundOut*>(self);
  int frames = bytes / static_cast<int>(sizeof(float)) / sound->channels_;
  // SDL does not clear the buffer, and mix() adds to it or returns early when everything is
  // paused.
  std::fill(out, out + frames * sound->channels_, 0.0f);
  sound->mix(out, frames);
}

void SoundOut::mix(float* out, int frames) {
  if (allPaused_) return;
  for (Voice& v : voices_) {
    if (!v.active || v.paused) continue;
    const float level = v.channel == platform::AudioChannel::Music ? musicLevel_ : effectsLevel_;
    const float left = v.left * level, right = v.right * level;
    const std::vector<float>& s = v.clip->samples;
    const double size = static_cast<double>(s.size());
    for (int f = 0; f < frames; ++f) {
      if (v.position >= size) {
        if (!v.loop) {
          v.active = false;
          break;
        }
        // Subtracting keeps the fraction, so a loop stays in time: with 100 samples, position
        // 100.3 becomes 0.3.
        v.position -= size;
      }
      auto i = static_cast<std::size_t>(v.position);
      float frac = static_cast<float>(v.position - static_cast<double>(i));
      // The last sample blends toward the first in a loop, else toward silence.
      float next = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : 0.0f);
      float x = s[i] + (next - s[i]) * frac;
      if (channels_ >= 2) {
        out[f * channels_] += x * left;
        out[f * channels_ + 1] += x * right;
      } else {
        out[f] += x * (left + right) * 0.5f;
      }
      v.position += v.step;
    }
  }
  // Clamped after the sum, since several voices together can pass 1.
  for (int i = 0; i < frames * channels_; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace sniper::frontend
