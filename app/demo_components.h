// The behaviour of the "demo" scene file: buttons that switch the camera image effects and the
// cameras, a button that changes a caption, a slider that thickens the fog, a countdown ring,
// spinning shapes and a scrolling texture. Every change is logged, so a run of the demo can be
// compared line by line between the window and a headless run.
#pragma once

#include <string>

#include "platform/math/vec.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class Camera;
class Image;
class Registry;
class Slider;
class Text;
}  // namespace platform

namespace sniper {

class DemoControls final : public platform::Component {
 public:
  platform::Ref<platform::Camera> mainCamera;
  platform::Ref<platform::Camera> overviewCamera;
  platform::Ref<platform::Text> caption;
  platform::Ref<platform::Slider> fogSlider;
  platform::Ref<platform::Image> countdown;
  float countdownSeconds = 4;  // one turn of the countdown ring

  void toggleBlur();
  void toggleGrayscale();
  void toggleVignette();
  void switchCamera();
  void greet();
  void readFogSlider();

 protected:
  void onUpdate() override;

 private:
  int greetings_ = 0;
};

// Turns its object at a steady rate, in degrees per second of scaled time about each axis.
class DemoSpin final : public platform::Component {
 public:
  platform::Vec3 degreesPerSecond{0, 45, 0};

 protected:
  void onUpdate() override;
};

// Scrolls the texture of its object's renderer, in texture repeats per second.
class DemoScroll final : public platform::Component {
 public:
  platform::Vec2 repeatsPerSecond{0.1f, 0};

 protected:
  void onUpdate() override;
};

void registerDemoComponents(platform::Registry& reg);

}  // namespace sniper
