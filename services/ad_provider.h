// What the ads facade asks of an ad network. A desktop build has no network: the default
// provider shows nothing and logs every request, so a missing network can never block play.
// The test provider draws banners and interstitials as panels that can be closed.
#pragma once

#include <string>
#include <string_view>

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace sniper {

class AdProvider {
 public:
  explicit AdProvider(platform::Engine& engine) : engine_(engine) {}
  virtual ~AdProvider() = default;
  AdProvider(const AdProvider&) = delete;
  AdProvider& operator=(const AdProvider&) = delete;

  // Whether the player agreed to advertising; set at initialisation and when the player
  // changes the choice.
  bool consent() const { return consent_; }
  virtual void initialize(bool consent);
  virtual void setConsent(bool consent);

  virtual void showBanner(int placement);
  virtual void hideBanner();
  virtual void showInterstitial(int placement);
  virtual void showNative(platform::GameObject& panel, int placement);
  virtual void hideNative(int placement);
  virtual void showIcon(platform::GameObject& icon, int placement);
  virtual void hideIcon(platform::GameObject& icon, int placement);
  virtual void loadRewarded(int placement);
  virtual void showRewarded(int placement);
  virtual bool rewardedAvailable(int placement);
  // The pages the rate-us and more-apps buttons open.
  virtual std::string rateUsUrl() const;
  virtual std::string moreAppsUrl() const;

 protected:
  platform::Engine& engine() const { return engine_; }
  // "Ads: <what> for placement <n> (consent <0|1>)" in the development log.
  void logRequest(std::string_view what, int placement) const;
  void logRequest(std::string_view what) const;

 private:
  platform::Engine& engine_;
  bool consent_ = false;
};

}  // namespace sniper
