// Typing a narrator's message into a label, one character at a time, while the narrator's voice
// plays: what the briefing and the thank-you message share.
#pragma once

#include <string>
#include <vector>

#include "platform/object/ref.h"
#include "platform/ui/text.h"

namespace platform {
class Component;
class GameObject;
}  // namespace platform

namespace sniper {

// The messages of the two narrators and their voices, as a typing component holds them.
struct NarratorMessages {
  const std::vector<std::string>& text;   // first narrator; its entry 0 is typed
  const std::vector<std::string>& text1;  // second narrator
  const std::vector<platform::Ref<platform::GameObject>>& sounds;  // voice of each narrator
};

// Starts, on `owner`, typing the current mission's message into `label`: each character is
// appended after the narrator's delay of scaled time, so the typing halts while the game is
// paused. The label is not cleared first. Right after the start the narrator's voice object is
// activated. A mission without a narrator does nothing at all.
void startNarratorTyping(platform::Component& owner, const NarratorMessages& messages,
                         platform::Ref<platform::Text> label);

}  // namespace sniper
