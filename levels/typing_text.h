// The mission's one-line description, typed into a dialog bar with a typing sound per character.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"
#include "platform/time/routine.h"
#include "platform/ui/text.h"

namespace platform {
class Registry;
}

namespace sniper {

class TypingText final : public platform::Component {
 public:
  // Seconds of scaled time after each character.
  float TimePause = 0.0001f;
  platform::Ref<platform::Text> DlgBar_Text;
  // Played once per typed character; may be unset.
  platform::Ref<platform::AudioSource> TypeSound;

  // Sets the time scale to 1 and types `messege` into the cleared dialog bar. A second call
  // restarts the bar from empty; a typing already running goes on appending to the same text.
  void ShowDlgBar(std::string messege);

 protected:
  void onStart() override;

 private:
  platform::Routine typeDescription();

  std::string Complete_Text;
  std::vector<std::string> CharText;
};

void registerTypingTextComponents(platform::Registry& reg);

}  // namespace sniper
