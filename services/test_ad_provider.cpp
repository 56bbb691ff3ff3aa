/*
 * Shows test ads as labelled panels built from the engine's own UI objects. Both show methods call
 * the base class, close their previous panel and keep the root that makePanel returns. The Close
 * button, hideBanner and a repeated show all end in close, which destroys that root. Banner and
 * interstitial have separate refs, so closing one leaves the other alone.
 */
#include "services/test_ad_provider.h"

#include <functional>
#include <string>

#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/text.h"

namespace sniper {

using namespace platform;

namespace {

constexpr int kAdSortOrder = 1000;  // above every scene canvas

GameObject& widget(Engine& engine, const char* name, Transform& parent, Vec2 anchorMin,
                   Vec2 anchorMax, Vec2 size, Vec2 position) {
  GameObject& o = engine.createObject(name, &parent);
  auto& layout = o.addComponent<RectLayout>();
  layout.setAnchors(anchorMin, anchorMax);
  layout.setSizeDelta(size);
  layout.setAnchoredPosition(position);
  return o;
}

void label(GameObject& o, std::string text, int size) {
  auto& t = o.addComponent<Text>();
  t.setText(std::move(text));
  t.setFontSize(size);
  t.setAlignment(TextAlignment::MiddleCenter);
  t.setColor(Color::white());
}

}  // namespace

// Builds a canvas root with a panel, a caption and a Close button beneath it, and returns the
// root, so that the caller can destroy the whole ad through one object. onClose is moved into the
// button and must not be used after that.
GameObject& TestAdProvider::makePanel(const char* name, bool fullScreen, int placement,
                                      std::function<void()> onClose) {
  Engine& e = engine();
  GameObject& root = e.createObject(name);
  root.addComponent<Canvas>().setSortOrder(kAdSortOrder);

  // Both banner anchors lie at y = 1, and the offset of -45 is half the height of 90.
  GameObject& panel = fullScreen
                          ? widget(e, "Panel", root.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0})
                          : widget(e, "Panel", root.transform(), {0, 1}, {1, 1}, {0, 90}, {0, -45});
  auto& back = panel.addComponent<Image>();
  back.setColor(fullScreen ? Color{0.08f, 0.1f, 0.16f, 0.97f} : Color{0.95f, 0.75f, 0.1f, 1});
  back.setRaycastTarget(true);

  GameObject& text = widget(e, "Text", panel.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  label(text,
        std::string(fullScreen ? "Test interstitial" : "Test banner") + " - placement " +
            std::to_string(placement),
        fullScreen ? 40 : 26);

  Vec2 closeAnchor = fullScreen ? Vec2{0.5f, 0.8f} : Vec2{1, 0.5f};
  Vec2 closeAt = fullScreen ? Vec2{0, 0} : Vec2{-90, 0};
  GameObject& close =
      widget(e, "Close", panel.transform(), closeAnchor, closeAnchor, {150, 56}, closeAt);
  close.addComponent<Image>().setColor(Color{0.2f, 0.2f, 0.2f, 1});
  close.addComponent<Button>().onClick().add(std::string(name) + ".Close", std::move(onClose));
  GameObject& closeText = widget(e, "Label", close.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  label(closeText, "Close", 24);
  return root;
}

// Takes the member itself by reference, so that the reset clears the provider's own handle. When
// no panel is there, only the reset happens, so hiding without a banner is allowed.
void TestAdProvider::close(Ref<GameObject>& panel) {
  if (GameObject* p = panel.get()) engine().destroy(*p);
  panel.reset();
}

void TestAdProvider::showBanner(int placement) {
  AdProvider::showBanner(placement);
  // Must come before the assignment, which would otherwise drop the only handle to the old panel
  // and leave it on screen.
  close(banner_);
  // The handler looks at banner_ when clicked, not when created, so it can be made before banner_
  // is set. It captures this, so the provider must outlive the panel.
  banner_ = &makePanel("Test Banner", false, placement, [this] { close(banner_); });
}

void TestAdProvider::hideBanner() {
  AdProvider::hideBanner();
  close(banner_);
}

void TestAdProvider::showInterstitial(int placement) {
  AdProvider::showInterstitial(placement);
  close(interstitial_);
  interstitial_ =
      &makePanel("Test Interstitial", true, placement, [this] { close(interstitial_); });
}

}  // namespace sniper
