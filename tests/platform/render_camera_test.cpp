/*
 * Checks which camera is chosen, how points map between world and screen, and how image effects
 * are configured, all on a real Engine that is never stepped. The helper creates a tagged object
 * with a Camera, and the tests then vary active state, enabled state and depth.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/image_effects.h"

using namespace platform;

namespace {

Camera& camera(Engine& e, const char* name, const char* tag, float depth) {
  GameObject& o = e.createObject(name);
  o.setTag(tag);
  Camera& c = o.addComponent<Camera>();
  c.setDepth(depth);
  return c;
}

TEST(Camera, MainIsTheEnabledCameraOnTheActiveMainCameraObject) {
  Engine e;
  EXPECT_EQ(Camera::main(e), nullptr);
  Camera& other = camera(e, "Thermal", "Untagged", 5);
  Camera& inactive = camera(e, "Old", "MainCamera", 0);
  inactive.gameObject().setActive(false);
  Camera& disabled = camera(e, "Off", "MainCamera", 0);
  disabled.setEnabled(false);
  // Each camera so far fails exactly one condition: the tag, the active object or the enabled
  // component.
  EXPECT_EQ(Camera::main(e), nullptr);
  Camera& player = camera(e, "Player Camera", "MainCamera", 1);
  EXPECT_EQ(Camera::main(e), &player);
  EXPECT_EQ(Camera::rendering(e), &other) << "the highest depth is drawn";
  other.setEnabled(false);
  EXPECT_EQ(Camera::rendering(e), &player);
}

TEST(Camera, ScreenPointsAndRaysAgree) {
  Engine e;
  Camera& c = camera(e, "Eye", "MainCamera", 0);
  c.transform().setPosition({0, 2, 0});
  c.transform().setEulerAngles({0, 90, 0});  // looking along +x
  c.setFieldOfView(60);
  const Vec2 screen{1280, 720};

  // The middle of a 1280x720 screen looks straight ahead, which the 90 degree yaw turns to +x.
  ViewRay centre = c.screenPointToRay({640, 360}, screen);
  EXPECT_NEAR(centre.direction.x, 1, 1e-5);
  EXPECT_NEAR(centre.direction.y, 0, 1e-5);

  const Vec3 target{10, 4, -3};
  Vec3 p = c.worldToScreenPoint(target, screen);
  // z is the depth along the view axis, here the x offset of 10, not the straight-line distance of
  // about 10.6.
  EXPECT_NEAR(p.z, 10, 1e-4);
  // Screen y grows downwards, so points above the centre have y below 360.
  EXPECT_LT(p.y, 360) << "above the eye is up the screen";
  ViewRay back = c.screenPointToRay({p.x, p.y}, screen);
  // Measuring from the ray's own origin keeps the check valid wherever along the line the ray
  // starts.
  Vec3 toTarget = normalized(target - back.origin);
  EXPECT_NEAR(dot(toTarget, back.direction), 1, 1e-5);

  // Out-of-range angles are clamped, not rejected: 500 becomes 179.
  c.setFieldOfView(500);
  EXPECT_FLOAT_EQ(c.fieldOfView(), 179);
}

TEST(ImageEffects, AreSwitchedPerCameraObject) {
  Engine e;
  Camera& c = camera(e, "Eye", "MainCamera", 0);
  auto& blur = c.gameObject().addComponent<BlurEffect>();
  auto& vignette = c.gameObject().addComponent<VignetteEffect>();
  blur.setEnabled(false);
  vignette.setChromaticAberration(99);
  // A disabled effect is still found by getComponent, so callers must check enabled() themselves.
  EXPECT_FALSE(Camera::main(e)->gameObject().getComponent<BlurEffect>()->enabled());
  EXPECT_FLOAT_EQ(vignette.chromaticAberration(), 20);
}

}  // namespace
