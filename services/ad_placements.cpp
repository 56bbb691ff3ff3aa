/*
 * Turns the enabling, disabling and destruction of scene components into advert requests. The
 * advert handlers look the facade up afresh through adsFor and ask for nothing when it finds none,
 * so they keep no pointer between calls. The two link binders work differently: they attach to a
 * button once, in onStart, and hold a checked reference for later clicks. The function at the end
 * registers the components and the fields that can be set on them.
 */
#include "services/ad_placements.h"

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/scene/registry.h"
#include "platform/ui/button.h"
#include "services/zorvane_ads.h"

namespace sniper {

using namespace platform;

// One flag shared by all instances, so it outlives the component and the scene that set it.
bool BackToMainMenuAd::isBack = false;

void BackToMainMenuAd::onEnable() {
  ZorvaneAds* ads = adsFor(*this, "interstitial and banner");
  if (!ads) return;
  // Tested before it is set: with sceneIndex 2, the first enable asks for banner 2 alone, the next
  // for interstitial 2 and then banner 2. An enable that finds no facade returns earlier and
  // leaves the flag as it was, so it does not use up the first showing.
  if (isBack) ads->ShowInterstitial(sceneIndex);
  ads->ShowSmartBanner(sceneIndex);
  isBack = true;
}

void SelectionSceneAds::onEnable() {
  ZorvaneAds* ads = adsFor(*this, "interstitial and banner");
  if (!ads) return;
  ads->ShowInterstitial(sceneIndex);
  ads->ShowSmartBanner(sceneIndex);
}

void PanelAds::onEnable() {
  ZorvaneAds* ads = adsFor(*this, "banner and interstitial");
  if (!ads) return;
  ads->ShowSmartBanner(PanelAdsIndex);
  ads->ShowInterstitial(PanelAdsIndex);
}

// Closing the panel does not hide the banner but asks for one at the other placement. With
// PanelAdsIndex 3 and SmartBannerIndex 1, opening requests banner 3 and interstitial 3, and
// closing requests banner 1.
void PanelAds::onDisable() {
  if (ZorvaneAds* ads = adsFor(*this, "banner")) ads->ShowSmartBanner(SmartBannerIndex);
}

void LoadingAd::onEnable() {
  if (ZorvaneAds* ads = adsFor(*this, "banner")) ads->ShowSmartBanner(sceneIndex);
}

void LoadingAd::onDisable() {
  if (ZorvaneAds* ads = adsFor(*this, "hide banner")) ads->HideBanner();
}

void LoadingAd::onDestroy() {
  if (ZorvaneAds* ads = adsFor(*this, "hide banner")) ads->HideBanner();
}

void PrivacyPolicyAd::onEnable() {
  // The error is only reported: the banner is still hidden, and onDisable will still ask for
  // placement 0.
  if (sceneIndex == 0) engine().log().error("Add Scene Index in PrivacyPolicyAd");
  if (ZorvaneAds* ads = adsFor(*this, "hide banner")) ads->HideBanner();
}

void PrivacyPolicyAd::onDisable() {
  if (ZorvaneAds* ads = adsFor(*this, "banner")) ads->ShowSmartBanner(sceneIndex);
}

void ShowSmartBanner::onEnable() {
  if (ZorvaneAds* ads = adsFor(*this, "banner")) ads->ShowSmartBanner(sceneIndex);
}

void ZorvaneIconAd::onEnable() {
  if (ZorvaneAds* ads = adsFor(*this, "icon ad")) {
    ads->ShowAdIcon(gameObject(), sceneIndex);
    // The loop starts only when a facade was found, and its id is kept so that onDisable can stop
    // it.
    refresh_ = startRoutine(refresh());
  }
}

void ZorvaneIconAd::onDisable() {
  // Stopped before the icon is hidden, so that a round still waiting cannot show it again
  // afterwards.
  stopRoutine(refresh_);
  refresh_ = {};
  if (ZorvaneAds* ads = adsFor(*this, "hide icon ad")) ads->HideAdIcon(gameObject(), sceneIndex);
}

void ZorvaneIconAd::onDestroy() {
  if (ZorvaneAds* ads = adsFor(*this, "hide icon ad")) ads->HideAdIcon(gameObject(), sceneIndex);
}

// One loop rather than a fresh routine per round: the same requests, one routine id to stop.
Routine ZorvaneIconAd::refresh() {
  // onEnable has already shown the first icon, so each round begins with the wait. Counted from
  // the enable, the icon is hidden at 8 s, shown at 8.5 s, hidden at 16.5 s and shown at 17 s. The
  // facade is looked up after each wait because it may have changed meanwhile.
  while (true) {
    co_await waitSeconds(8);
    if (ZorvaneAds* ads = adsFor(*this, "hide icon ad")) ads->HideAdIcon(gameObject(), sceneIndex);
    co_await waitSeconds(0.5);
    if (ZorvaneAds* ads = adsFor(*this, "icon ad")) ads->ShowAdIcon(gameObject(), sceneIndex);
  }
}

void ZorvaneNativeAd::onEnable() {
  if (ZorvaneAds* ads = adsFor(*this, "native ad")) ads->ShowNativeAd(gameObject(), sceneIndex);
}

void ZorvaneNativeAd::onDisable() {
  if (ZorvaneAds* ads = adsFor(*this, "hide native ad")) ads->HideNativeAd(sceneIndex);
}

void AdIcon_Handler::onEnable() {
  if (GameObject* icon = zorvaneIconAd.get()) icon->setActive(true);
}

void AdIcon_Handler::onDisable() {
  if (GameObject* icon = zorvaneIconAd.get()) icon->setActive(false);
}

namespace {

// The facade is the one found when the binder first runs, as the button was wired then; it is
// held by a checked reference so a click after its scene is gone does nothing.
void bindLink(Component& binder, Ref<Button>& button, const char* name, void (ZorvaneAds::*op)()) {
  // A button set on the component wins; otherwise the binder's own object is searched. `button`
  // refers to the component's field, so what is found stays there.
  if (!button) button = binder.gameObject().getComponent<Button>();
  Button* b = button.get();
  if (!b) {
    binder.engine().log().warning(std::string(binder.typeName()) + " on '" +
                                  binder.gameObject().name() + "': no Button to bind");
    return;
  }
  // The reference is empty when no facade was found; the listener is added all the same, and its
  // clicks then do nothing. The facade is not looked up again on a click.
  Ref<ZorvaneAds> ads = adsFor(binder, "link button");
  b->onClick().add(name, [ads, op] {
    if (ZorvaneAds* a = ads.get()) (a->*op)();
  });
}

}  // namespace

void RateUS::onStart() { bindLink(*this, RateUSButton, "ZorvaneAds.RateUs", &ZorvaneAds::RateUs); }

void MoreGames::onStart() {
  bindLink(*this, MoreAppsButton, "ZorvaneAds.MoreApps", &ZorvaneAds::MoreApps);
}

// The quoted names are given apart from the C++ members, so renaming a member does not change the
// name it is registered under.
void registerAdPlacementComponents(Registry& reg) {
  reg.component<BackToMainMenuAd>("BackToMainMenuAd")
      .field("sceneIndex", &BackToMainMenuAd::sceneIndex);
  reg.component<SelectionSceneAds>("SelectionSceneAds")
      .field("sceneIndex", &SelectionSceneAds::sceneIndex);
  reg.component<PanelAds>("PanelAds")
      .field("PanelAdsIndex", &PanelAds::PanelAdsIndex)
      .field("SmartBannerIndex", &PanelAds::SmartBannerIndex);
  reg.component<LoadingAd>("LoadingAd").field("sceneIndex", &LoadingAd::sceneIndex);
  reg.component<PrivacyPolicyAd>("PrivacyPolicyAd")
      .field("sceneIndex", &PrivacyPolicyAd::sceneIndex);
  reg.component<ShowSmartBanner>("ShowSmartBanner")
      .field("sceneIndex", &ShowSmartBanner::sceneIndex);
  reg.component<ZorvaneIconAd>("ZorvaneIconAd").field("sceneIndex", &ZorvaneIconAd::sceneIndex);
  reg.component<ZorvaneNativeAd>("ZorvaneNativeAd")
      .field("sceneIndex", &ZorvaneNativeAd::sceneIndex);
  reg.component<AdIcon_Handler>("AdIcon_Handler")
      .field("zorvaneIconAd", &AdIcon_Handler::zorvaneIconAd);
  reg.component<RateUS>("RateUS").field("RateUSButton", &RateUS::RateUSButton);
  reg.component<MoreGames>("MoreGames").field("MoreAppsButton", &MoreGames::MoreAppsButton);
}

}  // namespace sniper
