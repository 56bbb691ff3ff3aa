// The mission briefing: typed into its label by the mission's narrator as the scene starts.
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

class TextReading final : public platform::Component {
 public:
  TextReading();

  // Entry 0 is the first narrator's voice, entry 1 the second's; activating one plays it.
  std::vector<platform::Ref<platform::GameObject>> sounds;
  // The label typed into.
  platform::Ref<platform::Text> thisText;

 protected:
  void onCreate() override;

 private:
  std::vector<std::string> text;
  std::vector<std::string> text1;
};

void registerTextReadingComponents(platform::Registry& reg);

}  // namespace sniper
