/*
 * Builds short mono sounds from decaying sines and noise. synthesise() picks a kind from the
 * clip's name, settles the length and calls sampleAt() once per sample. The noise state and the
 * low-pass memory belong to one clip and carry over from sample to sample, so samples have to be
 * computed in order.
 */
#include "app/frontend/synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>

namespace sniper::frontend {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

bool has(const std::string& name, std::string_view word) {
  return name.find(word) != std::string::npos;
}

// A fixed noise sequence, so a synthesised clip sounds the same on every run.
class Noise {
 public:
  // A linear congruential generator that relies on unsigned wrap-around. The low 8 bits, its least
  // random, are dropped; the remaining 24 fit a float exactly and map 0..2^24-1 to -1 up to just
  // under 1.
  float next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }

 private:
  std::uint32_t state_ = 12345;
};

// In seconds, long enough for the decays to die away: a shot's slower part is down to exp(-14 *
// 0.45), about 0.002, when it is cut off.
double defaultLength(SynthKind kind) {
  switch (kind) {
    case SynthKind::Shot: return 0.45;
    case SynthKind::Hit: return 0.14;
    case SynthKind::Explosion: return 1.6;
    case SynthKind::Click: return 0.05;
    case SynthKind::Typing: return 0.035;
    case SynthKind::Voice: return 0.5;
    case SynthKind::Tone: return 0.3;
  }
  return 0.3;
}

float sampleAt(SynthKind kind, float t, float length, Noise& noise, float& low) {
  switch (kind) {
    case SynthKind::Shot: {
      float crack = noise.next() * std::exp(-t * 22);
      float thump = std::sin(kTwoPi * 70 * t) * std::exp(-t * 14);
      return 0.55f * crack + 0.5f * thump;
    }
    case SynthKind::Hit: {
      // A dull smack with a short bright tick on top: the bullet telling.
      float smack = std::sin(kTwoPi * 160 * t) * std::exp(-t * 30);
      float tick = std::sin(kTwoPi * 1400 * t) * std::exp(-t * 70);
      return 0.45f * smack + 0.35f * tick + 0.3f * noise.next() * std::exp(-t * 90);
    }
    case SynthKind::Explosion: {
      // Moving 4% of the way to each new noise value also makes the signal much quieter, hence the
      // gain of 2.2 below.
      low += (noise.next() - low) * 0.04f;  // a one-pole low pass: the rumble
      return 2.2f * low * std::exp(-t * 2.6f) + 0.25f * noise.next() * std::exp(-t * 12);
    }
    case SynthKind::Click: return 0.5f * std::sin(kTwoPi * 1800 * t) * std::exp(-t * 120);
    case SynthKind::Typing:
      return 0.35f * noise.next() * std::exp(-t * 220) +
             0.2f * std::sin(kTwoPi * 3200 * t) * std::exp(-t * 300);
    case SynthKind::Voice: {
      // A buzzing vowel that rises and falls, as a radio voice would.
      float pitch = 150 + 30 * std::sin(kTwoPi * 3 * t);
      float phase = kTwoPi * pitch * t;
      float buzz = std::sin(phase) + 0.5f * std::sin(2 * phase) + 0.3f * std::sin(3 * phase);
      // Fades in over 1/30 s and out over the last 1/12 s, so the buzz does not click at either
      // end.
      float env = std::min(1.0f, t * 30) * std::min(1.0f, (length - t) * 12);
      return 0.18f * buzz * env;
    }
    case SynthKind::Tone: {
      // A 5 ms attack, then a straight fall that reaches zero at the clip's end.
      float env = std::min(1.0f, t * 200) * std::max(0.0f, 1 - t / length);
      return 0.25f * std::sin(kTwoPi * 523 * t) * env;
    }
  }
  return 0;
}

}  // namespace

// The first match wins, so the order matters: "hit_shot" is a hit and "button_tick" is typing.
// "hit" counts only at the start of the name, which keeps "white_noise" a tone.
SynthKind synthKindFor(std::string_view clipName) {
  std::string name(clipName);
  // tolower is undefined for negative values, which a plain char may hold outside ASCII.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (has(name, "explo") || has(name, "boom") || has(name, "blast")) return SynthKind::Explosion;
  if (name.starts_with("hit") || has(name, "impact") || has(name, "marker")) return SynthKind::Hit;
  if (has(name, "shot") || has(name, "shoot") || has(name, "fire") || has(name, "gun") ||
      has(name, "rifle"))
    return SynthKind::Shot;
  if (has(name, "typ") || has(name, "tick") || has(name, "key")) return SynthKind::Typing;
  if (has(name, "click") || has(name, "button") || has(name, "tap")) return SynthKind::Click;
  if (has(name, "voice") || has(name, "radio") || has(name, "talk") || has(name, "speech"))
    return SynthKind::Voice;
  return SynthKind::Tone;
}

platform::AudioClipRef synthesise(const platform::AudioClip& clip, int sampleRate) {
  SynthKind kind = synthKindFor(clip.name);
  // A clip's own length is capped at 10 s, which bounds the memory and the time spent here.
  double length = clip.length > 0 ? std::min(clip.length, 10.0) : defaultLength(kind);
  auto out = std::make_shared<platform::AudioClip>();
  out->name = clip.name;
  out->length = length;
  out->sampleRate = sampleRate;
  // Rounds down: 0.45 s at 22050 Hz gives 9922 samples.
  auto count = static_cast<std::size_t>(length * sampleRate);
  out->samples.resize(count);
  Noise noise;
  float low = 0;
  for (std::size_t i = 0; i < count; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(sampleRate);
    out->samples[i] =
        std::clamp(sampleAt(kind, t, static_cast<float>(length), noise, low), -1.0f, 1.0f);
  }
  return out;
}

}  // namespace sniper::frontend
