// The thank-you message after a win, typed by the mission's narrator when the success screen
// asks for it.
#pragma once

#include <string>
#include <vector>

#include "platform/object/component.h"
#include "platform/object/ref.h"
#include "platform/ui/text.h"

namespace platform {
class GameObject;
class Registry;
}  // namespace platform

namespace sniper {

class TextReading_Success final : public platform::Component {
 public:
  TextReading_Success();

  // Entry 0 is the first narrator's voice, entry 1 the second's; activating one plays it.
  std::vector<platform::Ref<platform::GameObject>> sounds;
  // The label typed into.
  platform::Ref<platform::Text> thisText;

  // Starts typing the current mission's thank-you message.
  void textForSuccess();

 private:
  std::vector<std::string> text;
  std::vector<std::string> text1;
};

void registerTextReading_SuccessComponents(platform::Registry& reg);

}  // namespace sniper
