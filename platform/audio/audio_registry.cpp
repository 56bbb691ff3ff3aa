/*
 * Tells a Registry how audio clips and AudioSource components are written by name. The clip entry
 * pairs a lookup from name to clip with its reverse, and the component entry binds private
 * members, two operations and a range check.
 */
#include "platform/audio/audio_registry.h"

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/scene/registry.h"

namespace platform {

void registerAudioComponents(Registry& reg) {
  reg.asset<AudioClipRef>(
      "audio clip",
      [](Engine& e, std::string_view name, AudioClipRef& out) {
        AudioClips& clips = e.module<AudioClips>();
        out = clips.find(name);
        // An empty name that finds nothing makes no clip: `out` stays null and the result is
        // false.
        if (!out && !name.empty()) {
          out = makeAudioClip(std::string(name), 1.0);
          clips.add(out);
        }
        return out != nullptr;
      },
      [](const AudioClipRef& c) { return c ? c->name : std::string(); });
  reg.component<AudioSource>("AudioSource")
      .field("clip", &AudioSource::clip_)
      .field("volume", &AudioSource::volume_)
      .field("loop", &AudioSource::loop_)
      .field("playOnAwake", &AudioSource::playOnAwake_)
      .field("spatialBlend", &AudioSource::spatialBlend_)
      .field("music", &AudioSource::music_)
      .field("subtitle", &AudioSource::subtitle_)
      .op("Play", &AudioSource::play)
      .op("Stop", &AudioSource::stop)
      .check([](const AudioSource& s, CheckReport& r) {
        // The fields are bound directly, past the setters' unitLevel(), so ranges are checked
        // here; the negated form also reports NaN.
        if (!(s.volume_ >= 0 && s.volume_ <= 1)) r.problem("volume", "must be 0 to 1");
        if (!(s.spatialBlend_ >= 0 && s.spatialBlend_ <= 1))
          r.problem("spatialBlend", "must be 0 to 1");
      });
}

}  // namespace platform
