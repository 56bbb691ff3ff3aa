// The settings entry for the advertising consent: shows the stored choice ("ConsentAd") on its
// label and flips it, telling the ad provider at once. Withdrawing brings the consent screen
// back at the next start.
#pragma once

#include <string>

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class Registry;
class Text;
}  // namespace platform

namespace sniper {

class ConsentSetting final : public platform::Component {
 public:
  platform::Ref<platform::Text> label;
  std::string agreedText = "Personalised ads: ON";
  std::string declinedText = "Personalised ads: OFF";

  void Toggle();
  // Shows the stored choice on the label.
  void Refresh();

 protected:
  void onEnable() override;
};

void registerConsentSettingComponents(platform::Registry& reg);

}  // namespace sniper
