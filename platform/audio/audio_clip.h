// Audio clips: a named sound of a known length. Samples are optional: a clip from a scene file
// may only name a sound the front end finds or makes; a synthesised clip carries its samples.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/module.h"

namespace platform {

struct AudioClip {
  std::string name;
  double length = 0;           // seconds
  int sampleRate = 0;          // samples per second; 0 when there are no samples
  std::vector<float> samples;  // mono, -1..1
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

// A clip known only by name and length.
AudioClipRef makeAudioClip(std::string name, double lengthSeconds);
// A sine tone of `hz` that fades out over its length, for clicks, shots and alarms.
AudioClipRef makeToneClip(std::string name, double lengthSeconds, float hz, float gain = 0.3f,
                          int sampleRate = 22050);

// The clip library: clips by name for scene files. Kept across scene loads.
class AudioClips : public EngineModule {
 public:
  explicit AudioClips(Engine& engine) : EngineModule(engine) {}

  // Adds or replaces the clip under its own name.
  void add(AudioClipRef clip);
  // nullptr when there is no clip of that name.
  AudioClipRef find(std::string_view name) const;
  std::size_t size() const { return byName_.size(); }

 private:
  std::map<std::string, AudioClipRef, std::less<>> byName_;
};

}  // namespace platform
