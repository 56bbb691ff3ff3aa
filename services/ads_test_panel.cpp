/*
 * Swaps in the test provider and builds, in code, a small panel whose three buttons send requests
 * to the scene's facade. The objects hang under one root that is kept across scene loads, while
 * the facade belongs to a scene, so a click looks it up through withFacade instead of using a
 * stored one.
 */
#include "services/ads_test_panel.h"

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/text.h"
#include "services/ad_service.h"
#include "services/test_ad_provider.h"
#include "services/zorvane_ads.h"

namespace sniper {

using namespace platform;

namespace {

constexpr int kPanelSortOrder = 1001;  // over the test adverts, so their buttons stay reachable

GameObject& box(Engine& e, const char* name, Transform& parent, Vec2 at, Vec2 size, Color c) {
  GameObject& o = e.createObject(name, &parent);
  auto& layout = o.addComponent<RectLayout>();
  // Both anchors and the pivot name the same corner, so `at` is the offset between the parent's
  // corner and the box's own, and a negative x moves the box inwards from the right edge.
  layout.setAnchors({1, 0}, {1, 0});
  layout.setPivot({1, 0});
  layout.setAnchoredPosition(at);
  layout.setSizeDelta(size);
  o.addComponent<Image>().setColor(c);
  return o;
}

void caption(Engine& e, Transform& parent, const std::string& text, int size) {
  GameObject& o = e.createObject("Label", &parent);
  o.addComponent<RectLayout>().setStretch();
  auto& t = o.addComponent<Text>();
  t.setText(text);
  t.setFontSize(size);
  t.setAlignment(TextAlignment::MiddleCenter);
  t.setColor(Color::white());
}

// `what` only names the request in the warning written when there is no facade.
void withFacade(Engine& e, const char* what, const std::function<void(ZorvaneAds&)>& fn) {
  if (ZorvaneAds* ads = ZorvaneAds::Instance()) fn(*ads);
  else
    e.log().warning(std::string("Ads test panel: no ZorvaneAds in the scene, ") + what +
                    " skipped");
}

}  // namespace

void addAdsTestPanel(Engine& engine) {
  engine.module<AdService>().setProvider(std::make_unique<TestAdProvider>(engine));
  GameObject& root = engine.createObject("Ads Test Panel");
  engine.keepAcrossLoads(root);
  root.addComponent<Canvas>().setSortOrder(kPanelSortOrder);
  Transform& r = root.transform();
  GameObject& back = box(engine, "Back", r, {-10, 110}, {220, 250}, Color{0, 0, 0, 0.7f});
  GameObject& title = engine.createObject("Title", &back.transform());
  auto& tl = title.addComponent<RectLayout>();
  // The anchors span the full width of the back box, so the size delta adds no width and gives a
  // height of 40.
  tl.setAnchors({0, 0}, {1, 0});
  tl.setPivot({0.5f, 0});
  tl.setSizeDelta({0, 40});
  auto& tt = title.addComponent<Text>();
  tt.setText("ADS TEST");
  tt.setFontSize(20);
  tt.setAlignment(TextAlignment::MiddleCenter);
  tt.setColor(Color{1, 0.8f, 0.3f, 1});

  struct Entry {
    const char* name;
    std::function<void(ZorvaneAds&)> fn;
  };
  Entry entries[] = {
      {"Banner", [](ZorvaneAds& a) { a.ShowSmartBanner(0); }},
      {"Interstitial", [](ZorvaneAds& a) { a.ShowInterstitial(0); }},
      {"Hide banner", [](ZorvaneAds& a) { a.HideBanner(); }},
  };
  // The back box covers 110 to 360 and the title its first 40, up to 150. The buttons start at
  // 160, 220 and 280; each is 50 high, which leaves gaps of 10, and the last ends at 330. A fourth
  // would end at 390, outside the box.
  float y = 160;
  for (Entry& entry : entries) {
    GameObject& b = box(engine, entry.name, r, {-20, y}, {200, 50}, Color{0.18f, 0.37f, 0.55f, 1});
    b.getComponent<Image>()->setRaycastTarget(true);
    // The name and function are copied into the listener because `entries` is gone once this
    // function returns. The engine is held by reference and must outlive the panel.
    b.addComponent<Button>().onClick().add(
        std::string("AdsTestPanel.") + entry.name,
        [&engine, name = entry.name, fn = entry.fn] { withFacade(engine, name, fn); });
    caption(engine, b.transform(), entry.name, 20);
    y += 60;
  }
}

}  // namespace sniper
