// Scene-file names of audio sources and of audio clips. A clip name the library does not know
// yet becomes a one-second clip of that name in the library (the front end finds or makes the
// sound by name), so scenes load headless without sound files.
#pragma once

namespace platform {

class Registry;

void registerAudioComponents(Registry& reg);

}  // namespace platform
