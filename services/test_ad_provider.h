// A provider for tests and the developer ads panel: a banner is a strip at the bottom of the
// screen and an interstitial a full-screen panel, each with a Close button, both drawn over
// everything else. It logs every request as the default provider does.
#pragma once

#include <functional>

#include "platform/object/ref.h"
#include "services/ad_provider.h"

namespace platform {
class GameObject;
}

namespace sniper {

class TestAdProvider : public AdProvider {
 public:
  using AdProvider::AdProvider;

  void showBanner(int placement) override;
  void hideBanner() override;
  void showInterstitial(int placement) override;

  // The panels shown now; empty when closed or gone with their scene.
  platform::GameObject* banner() const { return banner_.get(); }
  platform::GameObject* interstitial() const { return interstitial_.get(); }

 private:
  platform::GameObject& makePanel(const char* name, bool fullScreen, int placement,
                                  std::function<void()> onClose);
  void close(platform::Ref<platform::GameObject>& panel);

  platform::Ref<platform::GameObject> banner_;
  platform::Ref<platform::GameObject> interstitial_;
};

}  // namespace sniper
