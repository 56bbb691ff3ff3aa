// The start scene: the splash and, until the player has agreed once ("ConsentAd" = 1), the
// advertising consent screens with their tick box. After consent it asks the ads facade for a
// banner, shows the splash for 6 seconds and loads the main menu (build index 1).
//
// The pictures come from the installed data folder, in the folder named by "GameId"; an
// identifier that is not a plain name, or a picture that cannot be read, leaves the screens with
// the images the scene gave them, and the flow goes on.
#pragma once

#include <string>

#include "platform/object/component.h"
#include "platform/object/ref.h"
#include "platform/time/routine.h"

namespace platform {
class Registry;
class GameObject;
}  // namespace platform

namespace sniper {

class AdsConsentFirstController final : public platform::Component {
 public:
  platform::Ref<platform::GameObject> UserSplash;
  platform::Ref<platform::GameObject> consentad_untickpanel;
  platform::Ref<platform::GameObject> consenttad_tickpanel;
  // Where the pictures being loaded are read from; set when they are requested.
  std::string imagePath1;
  std::string imagePath2;

  void On_tickbutton();
  void On_Untickbutton();
  void On_consentokbutton();
  void On_withdraw();
  void On_consentokMainbutton();

 protected:
  void onStart() override;

 private:
  enum class Picture { Splash, Consent1, Consent2 };
  platform::Routine LoadPicture(Picture which, platform::Ref<platform::GameObject> target);
  platform::Routine WaitForMainMenu();
  // The picture's path below the data folder, or empty when "GameId" is not a plain name.
  std::string picturePath(const char* file) const;
  void consentPictureDone();
};

void registerAdsConsentComponents(platform::Registry& reg);

}  // namespace sniper
