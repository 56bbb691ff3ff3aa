/*
 * Makes clips, either by name and length alone or with a computed tone, and keeps a library that
 * finds them by name.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

AudioClipRef makeAudioClip(std::string name, double lengthSeconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->length = std::max(0.0, lengthSeconds);
  return clip;
}

AudioClipRef makeToneClip(std::string name, double lengthSeconds, float hz, float gain,
                          int sampleRate) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->length = std::clamp(lengthSeconds, 0.0, 60.0);
  clip->sampleRate = std::clamp(sampleRate, 8000, 96000);
  // The clamps bound this at 60 * 96000 = 5760000 samples. A zero length gives none, and the loop
  // that divides by `n` does not run.
  auto n = static_cast<std::size_t>(clip->length * clip->sampleRate);
  clip->samples.resize(n);
  const double step = 2.0 * std::numbers::pi * hz / clip->sampleRate;
  for (std::size_t i = 0; i < n; ++i) {
    // Falls in a straight line from 1: with 4 samples, 1, 0.75, 0.5, 0.25.
    double fade = 1.0 - static_cast<double>(i) / static_cast<double>(n);
    clip->samples[i] = static_cast<float>(gain * fade * std::sin(step * static_cast<double>(i)));
  }
  return clip;
}

void AudioClips::add(AudioClipRef clip) {
  if (!clip) return;
  // The key is a copy, as the clip is const and keeps its own name.
  std::string name = clip->name;
  byName_[std::move(name)] = std::move(clip);
}

AudioClipRef AudioClips::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

}  // namespace platform
