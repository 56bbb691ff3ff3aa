// The ad network behind the facade, for the whole run: one provider, kept across scene loads
// (each scene's facade reaches the same one). The default provider logs and shows nothing.
//
// The provider hears consent only when both agree: the player's choice (seeded from the store
// at start, changed by the consent screens and the settings) and the facade's scene flag.
#pragma once

#include <memory>

#include "platform/engine/module.h"
#include "services/ad_provider.h"

namespace sniper {

class AdService : public platform::EngineModule {
 public:
  explicit AdService(platform::Engine& engine);

  AdProvider& provider() { return *provider_; }
  void setProvider(std::unique_ptr<AdProvider> provider);

  bool playerConsent() const { return playerConsent_; }
  // Records the player's choice and hands the combined flag to the provider.
  void setPlayerConsent(bool agreed);
  // Initialises the provider for a facade whose scene flag is `sceneConsent`.
  void initialize(bool sceneConsent);

 private:
  std::unique_ptr<AdProvider> provider_;
  bool playerConsent_ = false;
  bool sceneConsent_ = true;
};

}  // namespace sniper
