// The subtitle line of the HUD: the words of each voice line, while the player's
// settings ask for subtitles. Anything that speaks says its words through the audio model
// (platform::Audio::say, or an AudioSource's subtitle); this shows the newest for as long as it
// takes to read, at least as long as it is heard, on the real clock so a pause does not hold it.
#pragma once

#include <cstdint>

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class GameObject;
class Registry;
class Text;
}  // namespace platform

namespace sniper {

class Subtitles final : public platform::Component {
 public:
  // The label the words go into, and the panel behind it (shown and hidden with it; optional).
  platform::Ref<platform::Text> Line;
  platform::Ref<platform::GameObject> Panel;

  // Seconds a line of `characters` characters stays up when its sound is shorter.
  static double readingSeconds(std::size_t characters);

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  void show(bool shown);

  std::uint64_t seen_ = 0;
  double until_ = 0;
};

void registerSubtitlesComponents(platform::Registry& reg);

}  // namespace sniper
