// Opens and closes the privacy text view of the menu.
#pragma once

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class GameObject;
class Registry;
}  // namespace platform

namespace sniper {

class privacypolicy final : public platform::Component {
 public:
  using ObjectRef = platform::Ref<platform::GameObject>;

  ObjectRef scrollview;     // the privacy text
  ObjectRef crossbt;        // its close button
  ObjectRef privacyButton;  // the button that opens it

  void OnPrivacyButtonClicked();
  void OnExitButtonClicked();
};

void registerPrivacyPolicyComponents(platform::Registry& reg);

}  // namespace sniper
