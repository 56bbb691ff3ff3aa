// The components that ask for ads when their panel is shown or hidden, and the rate-us and
// more-apps button binders. Each asks the facade found at that moment; when the scene holds
// none, the request is skipped with one log line.
#pragma once

#include "platform/object/component.h"
#include "platform/object/ref.h"
#include "platform/time/routine.h"

namespace platform {
class Registry;
class GameObject;
class Button;
}  // namespace platform

namespace sniper {

// Only a banner on the first showing of a run; an interstitial and a banner after that.
class BackToMainMenuAd final : public platform::Component {
 public:
  int sceneIndex = 0;
  static bool isBack;

 protected:
  void onEnable() override;
};

class SelectionSceneAds final : public platform::Component {
 public:
  int sceneIndex = 0;

 protected:
  void onEnable() override;
};

class PanelAds final : public platform::Component {
 public:
  int PanelAdsIndex = 0;
  int SmartBannerIndex = 0;

 protected:
  void onEnable() override;
  void onDisable() override;
};

class LoadingAd final : public platform::Component {
 public:
  int sceneIndex = 0;

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
};

// Hides the banner while the privacy text is read; 0 is not a placement here.
class PrivacyPolicyAd final : public platform::Component {
 public:
  int sceneIndex = 0;

 protected:
  void onEnable() override;
  void onDisable() override;
};

class ShowSmartBanner final : public platform::Component {
 public:
  int sceneIndex = 0;

 protected:
  void onEnable() override;
};

// An icon ad on its own object, replaced every 8.5 seconds while shown.
class ZorvaneIconAd final : public platform::Component {
 public:
  int sceneIndex = 0;

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  platform::Routine refresh();
  platform::RoutineId refresh_;
};

class ZorvaneNativeAd final : public platform::Component {
 public:
  int sceneIndex = 0;

 protected:
  void onEnable() override;
  void onDisable() override;
};

class AdIcon_Handler final : public platform::Component {
 public:
  platform::Ref<platform::GameObject> zorvaneIconAd;

 protected:
  void onEnable() override;
  void onDisable() override;
};

class RateUS final : public platform::Component {
 public:
  platform::Ref<platform::Button> RateUSButton;

 protected:
  void onStart() override;
};

class MoreGames final : public platform::Component {
 public:
  platform::Ref<platform::Button> MoreAppsButton;

 protected:
  void onStart() override;
};

void registerAdPlacementComponents(platform::Registry& reg);

}  // namespace sniper
