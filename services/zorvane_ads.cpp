/*
 * Routes advertising calls from the scene to the ad provider held by the engine's AdService
 * module. Most calls pass through one wrapper, request(), which logs the operation, looks up the
 * provider and turns a thrown std::exception into an error line. The component registers itself in
 * a static reference on creation and initialises the service on start. Callers reach it through
 * Instance() or adsFor(), and both can return null.
 */
#include "services/zorvane_ads.h"

#include <exception>
#include <string>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/scene/registry.h"
#include "services/ad_service.h"

namespace sniper {

using namespace platform;

Ref<ZorvaneAds> ZorvaneAds::_instance;

ZorvaneAds* ZorvaneAds::Instance() {
  // A stored reference counts only while its object is not marked destroyed. Otherwise the search
  // result replaces it, so the next call can skip the search.
  if (ZorvaneAds* live = _instance.get(); live && !live->isDestroyed()) return live;
  Engine* engine = Engine::current();
  if (!engine) return nullptr;
  _instance = engine->findObjectOfType<ZorvaneAds>();
  return _instance.get();
}

void ZorvaneAds::onCreate() {
  ZorvaneAds* registered = _instance.get();
  if (!registered || registered->isDestroyed()) {
    _instance = this;
    return;
  }
  // Another live component holds the slot, so this one removes its whole game object, not just
  // itself. The slot may already hold this very component, if Instance() found it by search first;
  // the test keeps it from destroying itself.
  if (registered != this) engine().destroy(gameObject());
}

void ZorvaneAds::onStart() {
  engine().log().debug("ZorvaneAds: initialising the ad provider");
  initializeAds();
}

AdProvider& ZorvaneAds::provider() const { return engine().module<AdService>().provider(); }

template <class F>
void ZorvaneAds::request(std::string_view operation, F&& call) {
  engine().log().debug("ZorvaneAds." + std::string(operation));
  try {
    // The provider lookup sits inside the try, so a std::exception from it is logged just like one
    // from the call.
    call(provider());
  } catch (const std::exception& e) {
    engine().log().error("ZorvaneAds." + std::string(operation) + " failed: " + e.what());
  }
}

void ZorvaneAds::initializeAds() {
  // The lambda ignores the provider it is given: the service does the initialising, with the
  // scene's own consent flag.
  request("initializeAds",
          [&](AdProvider&) { engine().module<AdService>().initialize(userConsent); });
  // Reached even when initialising threw a std::exception, because request() does not pass it on.
  HideBanner();
}

void ZorvaneAds::ShowSmartBanner(int Scene_Index) {
  // The previous banner goes first, so two placements in a row leave only the second one.
  try {
    // The hide has its own try, so when it fails the error is logged and the new banner is still
    // requested.
    provider().hideBanner();
  } catch (const std::exception& e) {
    engine().log().error(std::string("ZorvaneAds.ShowSmartBanner failed: ") + e.what());
  }
  request("ShowSmartBanner", [&](AdProvider& p) { p.showBanner(Scene_Index); });
}

void ZorvaneAds::HideBanner() {
  request("HideBanner", [](AdProvider& p) { p.hideBanner(); });
}

void ZorvaneAds::ShowInterstitial(int Scene_Index) {
  request("ShowInterstitial", [&](AdProvider& p) { p.showInterstitial(Scene_Index); });
}

void ZorvaneAds::ShowNativeAd(GameObject& nativePanel, int Scene_Index) {
  request("ShowNativeAd", [&](AdProvider& p) { p.showNative(nativePanel, Scene_Index); });
}

void ZorvaneAds::HideNativeAd(int Scene_Index) {
  request("HideNativeAd", [&](AdProvider& p) { p.hideNative(Scene_Index); });
}

void ZorvaneAds::ShowAdIcon(GameObject& adIcon, int Scene_Index) {
  request("ShowAdIcon", [&](AdProvider& p) { p.showIcon(adIcon, Scene_Index); });
}

void ZorvaneAds::HideAdIcon(GameObject& adIcon, int Scene_Index) {
  request("HideAdIcon", [&](AdProvider& p) { p.hideIcon(adIcon, Scene_Index); });
}

void ZorvaneAds::MoreAppsShowAdIcon(GameObject& adIcon, int Scene_Index) {
  // The same provider call as ShowAdIcon; only the operation name in the log differs.
  request("MoreAppsShowAdIcon", [&](AdProvider& p) { p.showIcon(adIcon, Scene_Index); });
}

void ZorvaneAds::MoreAppsHideAdIcon(GameObject& adIcon, int Scene_Index) {
  request("MoreAppsHideAdIcon", [&](AdProvider& p) { p.hideIcon(adIcon, Scene_Index); });
}

void ZorvaneAds::ShowRewardedVideo(int Scene_Index) {
  request("ShowRewardedVideo", [&](AdProvider& p) { p.showRewarded(Scene_Index); });
}

void ZorvaneAds::LoadRewardedVideo(int Scene_Index) {
  request("LoadRewardedVideo", [&](AdProvider& p) { p.loadRewarded(Scene_Index); });
}

bool ZorvaneAds::IsRewardedVideoAvailable(int Scene_Index) {
  return provider().rewardedAvailable(Scene_Index);
}

// The provider's addresses are outside input: only the engine's opener, which takes plain http
// and https and never a shell, gets them.
void ZorvaneAds::openLink(std::string_view operation, const std::string& url) {
  // A refused link is a warning and not an exception, so the callers' catch blocks do not see it.
  if (!engine().app().openUrl(url))
    engine().log().warning("ZorvaneAds." + std::string(operation) + ": link refused");
}

void ZorvaneAds::RateUs() {
  try {
    openLink("RateUs", provider().rateUsUrl());
  } catch (const std::exception& e) {
    engine().log().error(std::string("ZorvaneAds.RateUs failed: ") + e.what());
  }
  // Written after the attempt, also when the link was refused or the error above was logged;
  // request() writes its line before the call.
  engine().log().debug("ZorvaneAds.RateUs");
}

void ZorvaneAds::MoreApps() {
  request("MoreApps", [&](AdProvider& p) { openLink("MoreApps", p.moreAppsUrl()); });
}

void applyAdConsent(Engine& engine, bool consent) {
  engine.module<AdService>().setPlayerConsent(consent);
}

// With `what` as "banner", a component of type Foo on the object Panel logs "Foo on 'Panel': no
// ZorvaneAds in the scene, banner skipped". The caller must test the result for null.
ZorvaneAds* adsFor(Component& placement, std::string_view what) {
  if (ZorvaneAds* ads = ZorvaneAds::Instance()) return ads;
  placement.engine().log().warning(std::string(placement.typeName()) + " on '" +
                                   placement.gameObject().name() + "': no ZorvaneAds in the " +
                                   "scene, " + std::string(what) + " skipped");
  return nullptr;
}

// The registered names are plain strings: renaming a C++ member leaves them unchanged, and
// changing one breaks whatever refers to it by name.
void registerZorvaneAdsComponents(Registry& reg) {
  reg.component<ZorvaneAds>("ZorvaneAds")
      .field("userConsent", &ZorvaneAds::userConsent)
      .op("HideBanner", &ZorvaneAds::HideBanner)
      .op("ShowSmartBanner", &ZorvaneAds::ShowSmartBanner)
      .op("ShowInterstitial", &ZorvaneAds::ShowInterstitial)
      .op("RateUs", &ZorvaneAds::RateUs)
      .op("MoreApps", &ZorvaneAds::MoreApps);
}

}  // namespace sniper
