/*
 * Owns the current advert provider and passes it the combined consent whenever either half is set.
 */
#include "services/ad_service.h"

namespace sniper {

AdService::AdService(platform::Engine& engine)
    : EngineModule(engine), provider_(std::make_unique<AdProvider>(engine)) {}

void AdService::setProvider(std::unique_ptr<AdProvider> provider) {
  // Null is ignored, so provider_ stays usable; the old provider is destroyed on replacement.
  if (provider) provider_ = std::move(provider);
}

void AdService::setPlayerConsent(bool agreed) {
  playerConsent_ = agreed;
  provider_->setConsent(playerConsent_ && sceneConsent_);
}

void AdService::initialize(bool sceneConsent) {
  sceneConsent_ = sceneConsent;
  provider_->initialize(playerConsent_ && sceneConsent_);
}

}  // namespace sniper
