// The one door to advertising. Placement components on panels call it; it hands each request to
// the run's ad provider (see services/ad_service.h), logs it, and swallows any failure so that a
// missing ad never stops the game. One facade per scene; a second one removes itself.
#pragma once

#include <string_view>

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class Registry;
class GameObject;
class Engine;
}  // namespace platform

namespace sniper {

class AdProvider;

class ZorvaneAds final : public platform::Component {
 public:
  // The scene's flag; the player's own choice must agree as well.
  bool userConsent = true;

  static platform::Ref<ZorvaneAds> _instance;
  // The registered facade, else the first live one in the loaded scene; nullptr when the scene
  // holds none.
  static ZorvaneAds* Instance();

  void initializeAds();
  void ShowSmartBanner(int Scene_Index);
  void HideBanner();
  void ShowInterstitial(int Scene_Index);
  void ShowNativeAd(platform::GameObject& nativePanel, int Scene_Index);
  void HideNativeAd(int Scene_Index);
  void ShowAdIcon(platform::GameObject& adIcon, int Scene_Index);
  void HideAdIcon(platform::GameObject& adIcon, int Scene_Index);
  void MoreAppsShowAdIcon(platform::GameObject& adIcon, int Scene_Index);
  void MoreAppsHideAdIcon(platform::GameObject& adIcon, int Scene_Index);
  void ShowRewardedVideo(int Scene_Index);
  void LoadRewardedVideo(int Scene_Index);
  bool IsRewardedVideoAvailable(int Scene_Index);
  void RateUs();
  void MoreApps();

 protected:
  void onCreate() override;
  void onStart() override;

 private:
  template <class F>
  void request(std::string_view operation, F&& call);
  AdProvider& provider() const;
  void openLink(std::string_view operation, const std::string& url);
};

// Hands the player's consent choice to the run's provider (see services/ad_service.h).
void applyAdConsent(platform::Engine& engine, bool consent);

// Logs the one line of a placement that finds no facade; returns the facade otherwise.
ZorvaneAds* adsFor(platform::Component& placement, std::string_view what);

void registerZorvaneAdsComponents(platform::Registry& reg);

}  // namespace sniper
