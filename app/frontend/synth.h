// Sounds made from nothing, for clips that the content names but that carry no samples: a shot,
// a bullet's hit, an explosion, a click, a typing tick, a voice tone, or a soft tone for any
// other name.
#pragma once

#include <string_view>

#include "platform/audio/audio_clip.h"

namespace sniper::frontend {

enum class SynthKind { Shot, Hit, Explosion, Click, Typing, Voice, Tone };

// The kind of sound a clip's name asks for ("SniperShot" a shot, "hit_marker" a hit, "ui_click"
// a click, ...).
SynthKind synthKindFor(std::string_view clipName);
// Mono samples at `sampleRate` for `clip`; its length when it has one, else the kind's own.
platform::AudioClipRef synthesise(const platform::AudioClip& clip, int sampleRate);

}  // namespace sniper::frontend
