/*
 * The provider used when no other is installed: each request to show, hide or load ends as one
 * debug line through logRequest. The only state is the consent flag, which initialize and
 * setConsent store and the log lines print. Other providers override the virtual calls they need.
 */
#include "services/ad_provider.h"

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"

namespace sniper {

namespace {
// The game's own pages; the default provider has no network to supply others.
constexpr const char* kStorePage = "https://zorvane.example/sniper";
constexpr const char* kDeveloperPage = "https://zorvane.example/games";
}  // namespace

void AdProvider::initialize(bool consent) {
  // Stored before logging, so the line already shows the new value.
  consent_ = consent;
  logRequest("initialise");
}

void AdProvider::setConsent(bool consent) {
  consent_ = consent;
  logRequest("consent changed");
}

// showBanner(3) with consent given writes "Ads: banner for placement 3 (consent 1)".
void AdProvider::logRequest(std::string_view what, int placement) const {
  engine_.log().debug("Ads: " + std::string(what) + " for placement " + std::to_string(placement) +
                      " (consent " + (consent_ ? "1" : "0") + ")");
}

void AdProvider::logRequest(std::string_view what) const {
  engine_.log().debug("Ads: " + std::string(what) + " (consent " + (consent_ ? "1" : "0") + ")");
}

void AdProvider::showBanner(int placement) { logRequest("banner", placement); }
void AdProvider::hideBanner() { logRequest("hide banner"); }
void AdProvider::showInterstitial(int placement) { logRequest("interstitial", placement); }
void AdProvider::showNative(platform::GameObject& panel, int placement) {
  logRequest("native ad in '" + panel.name() + "'", placement);
}
void AdProvider::hideNative(int placement) { logRequest("hide native ad", placement); }
void AdProvider::showIcon(platform::GameObject& icon, int placement) {
  logRequest("icon ad on '" + icon.name() + "'", placement);
}
void AdProvider::hideIcon(platform::GameObject& icon, int placement) {
  logRequest("hide icon ad on '" + icon.name() + "'", placement);
}
void AdProvider::loadRewarded(int placement) { logRequest("load rewarded video", placement); }
void AdProvider::showRewarded(int placement) { logRequest("rewarded video", placement); }
// False even after loadRewarded, which only logs here, so a caller that asks first learns that
// there is no video to show.
bool AdProvider::rewardedAvailable(int) { return false; }
std::string AdProvider::rateUsUrl() const { return kStorePage; }
std::string AdProvider::moreAppsUrl() const { return kDeveloperPage; }

}  // namespace sniper
