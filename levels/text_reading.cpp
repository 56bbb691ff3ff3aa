/*
 * Holds both narrators' briefings and hands them, with the voices and the label, to
 * startNarratorTyping when the component is created.
 */
#include "levels/text_reading.h"

#include "levels/message_typing.h"
#include "levels/mission_texts.h"
#include "platform/scene/registry.h"

namespace sniper {

TextReading::TextReading()
    : text{std::string(kBriefingGrace)}, text1{std::string(kBriefingDavid)} {}

void TextReading::onCreate() { startNarratorTyping(*this, {text, text1, sounds}, thisText); }

void registerTextReadingComponents(platform::Registry& reg) {
  reg.component<TextReading>("TextReading")
      .field("sounds", &TextReading::sounds)
      .field("thisText", &TextReading::thisText)
      .check([](const TextReading& t, platform::CheckReport& r) {
        // Only the number of entries is tested; extra ones are accepted.
        if (t.sounds.size() < 2) r.problem("sounds", "needs the two narrators' voices");
      });
}

}  // namespace sniper
