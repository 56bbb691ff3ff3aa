/*
 * Holds both narrators' thank-you messages and passes them to startNarratorTyping when
 * textForSuccess is called; creating the component types nothing.
 */
#include "levels/text_reading_success.h"

#include "levels/message_typing.h"
#include "levels/mission_texts.h"
#include "platform/scene/registry.h"

namespace sniper {

TextReading_Success::TextReading_Success()
    : text{std::string(kThanksGrace)}, text1{std::string(kThanksDavid)} {}

void TextReading_Success::textForSuccess() {
  startNarratorTyping(*this, {text, text1, sounds}, thisText);
}

void registerTextReading_SuccessComponents(platform::Registry& reg) {
  using T = TextReading_Success;
  // Registering textForSuccess as an op lets it be reached by that name, so the string must stay
  // in step with its users.
  reg.component<T>("TextReading_Success")
      .field("sounds", &T::sounds)
      .field("thisText", &T::thisText)
      .op("textForSuccess", &T::textForSuccess)
      .check([](const T& t, platform::CheckReport& r) {
        if (t.sounds.size() < 2) r.problem("sounds", "needs the two narrators' voices");
      });
}

}  // namespace sniper
