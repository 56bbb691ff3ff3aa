// The ad network behind the facade, for the whole run: one provider, kept across scene loads
// (each scene's facade reaches the same one). The default provider logs and shows nothing.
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

 private:
  std::unique_ptr<AdProvider> provider_;
};

}  // namespace sniper
