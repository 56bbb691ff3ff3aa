/*
 * Implements the components of a demo scene and registers them by name. The ops of DemoControls
 * each change one thing, such as an effect, a camera, the caption or the fog, and write a log line
 * about it. The onUpdate methods carry the steady motion instead: a countdown ring, a turning
 * object and a sliding texture, all driven by the engine's time.
 */
#include "app/demo_components.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/image_effects.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/scene/registry.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace sniper {

using namespace platform;

namespace {

// Switches an effect on the camera being looked through, so the buttons act on what is seen.
template <class Effect>
void toggleOnView(Engine& engine, const char* name) {
  // Looked up again at each call, since switchCamera can change the view. With no camera in view,
  // or none with this effect, a warning is logged and nothing changes.
  Camera* view = Camera::rendering(engine);
  Effect* effect = view ? view->gameObject().template getComponent<Effect>() : nullptr;
  if (!effect) {
    engine.log().warning(std::string("Demo: the camera in view has no ") + name);
    return;
  }
  effect->setEnabled(!effect->enabled());
  engine.log().debug(std::string("Demo: ") + name + (effect->enabled() ? " on" : " off"));
}

}  // namespace

void DemoControls::toggleBlur() { toggleOnView<BlurEffect>(engine(), "blur"); }
void DemoControls::toggleGrayscale() { toggleOnView<GrayscaleEffect>(engine(), "grayscale"); }
void DemoControls::toggleVignette() { toggleOnView<VignetteEffect>(engine(), "vignette"); }

void DemoControls::switchCamera() {
  // The overview camera sits at a higher depth, so enabling it puts it in view.
  bool overview = !overviewCamera->enabled();
  // Only the overview camera is switched; mainCamera is left as it is.
  overviewCamera->setEnabled(overview);
  engine().log().debug(overview ? "Demo: overview camera" : "Demo: main camera");
}

void DemoControls::greet() {
  ++greetings_;
  std::string times = greetings_ == 1 ? "1 time" : std::to_string(greetings_) + " times";
  // The caption carries size markup around the count, while the log line gets plain text, such as
  // "1 time" or "2 times".
  caption->setText("Clicked <size=30>" + std::to_string(greetings_) + "</size> " +
                   (greetings_ == 1 ? "time" : "times"));
  engine().log().debug("Demo: button clicked " + times);
}

void DemoControls::readFogSlider() {
  float density = fogSlider->value();
  engine().module<RenderSettings>().setFogDensity(density);
  char line[64];
  // Three fixed decimals keep the line's form the same for every value.
  std::snprintf(line, sizeof line, "Demo: fog density %.3f", static_cast<double>(density));
  engine().log().debug(line);
}

void DemoControls::onUpdate() {
  if (Image* ring = countdown.get()) {
    // The ring starts each turn full and runs down: with 4 seconds a turn, time 5 leaves a
    // remainder of 1 and a fill of 0.75. countdownSeconds must not be zero, as fmod would then
    // give not-a-number.
    double turn = std::fmod(engine().time().time, static_cast<double>(countdownSeconds));
    ring->setFillAmount(1.0f - static_cast<float>(turn / countdownSeconds));
  }
}

void DemoSpin::onUpdate() {
  // Scaling by the frame's time keeps the speed independent of the frame rate: 45 degrees per
  // second over 1/60 s is 0.75 degrees.
  transform().rotate(degreesPerSecond * static_cast<float>(engine().time().deltaTime));
}

void DemoScroll::onUpdate() {
  Renderer* r = gameObject().getComponent<Renderer>();
  if (!r || !r->material()) return;
  auto dt = static_cast<float>(engine().time().deltaTime);
  Vec2 o = r->material()->mainTextureOffset() + repeatsPerSecond * dt;
  // Keeps only the fraction, so the offset does not grow and lose float precision: 1.05 becomes
  // 0.05, and -0.02 becomes 0.98 when scrolling backwards.
  r->material()->setMainTextureOffset({o.x - std::floor(o.x), o.y - std::floor(o.y)});
}

void registerDemoComponents(Registry& reg) {
  // The strings are separate from the C++ names, so renaming a member leaves them unchanged, while
  // changing a string breaks whatever refers to it.
  reg.component<DemoControls>("DemoControls")
      .field("mainCamera", &DemoControls::mainCamera)
      .field("overviewCamera", &DemoControls::overviewCamera)
      .field("caption", &DemoControls::caption)
      .field("fogSlider", &DemoControls::fogSlider)
      .field("countdown", &DemoControls::countdown)
      .field("countdownSeconds", &DemoControls::countdownSeconds)
      .op("ToggleBlur", &DemoControls::toggleBlur)
      .op("ToggleGrayscale", &DemoControls::toggleGrayscale)
      .op("ToggleVignette", &DemoControls::toggleVignette)
      .op("SwitchCamera", &DemoControls::switchCamera)
      .op("Greet", &DemoControls::greet)
      .op("ReadFogSlider", &DemoControls::readFogSlider);
  reg.component<DemoSpin>("DemoSpin").field("degreesPerSecond", &DemoSpin::degreesPerSecond);
  reg.component<DemoScroll>("DemoScroll").field("repeatsPerSecond", &DemoScroll::repeatsPerSecond);
}

}  // namespace sniper
