// Cameras. The front end draws the view of Camera::rendering() with that camera's image effects;
// the game aims through Camera::main().
//
// Screen points are in pixels with the origin at the top left, +y down, as pointer clicks are.
#pragma once

#include <cstdint>

#include "platform/math/vec.h"
#include "platform/object/component.h"

namespace platform {

class Registry;

class Engine;

// A ray from a camera into the scene; `direction` has unit length.
struct ViewRay {
  Vec3 origin;
  Vec3 direction;
};

enum class CameraClear { Skybox, SolidColor, DepthOnly };

class Camera final : public Component {
 public:
  friend void registerRenderComponents(Registry& reg);

  // These two look the camera up each call, as the component lookups do, and their pointer is
  // valid as theirs is: until the camera is removed at the end of the frame it is destroyed in.
  // The enabled camera on the first live, active object tagged "MainCamera"; nullptr when none.
  static Camera* main(const Engine& engine);
  // The enabled camera on an active object with the highest depth (the earliest made among
  // equals): the view the front end shows. nullptr when no camera is enabled.
  static Camera* rendering(const Engine& engine);

  // Vertical field of view in degrees, kept within 1..179.
  float fieldOfView() const { return fieldOfView_; }
  void setFieldOfView(float degrees);
  // Clip distances in metres, 0 < near < far (the scene check holds them so).
  float nearClip() const { return near_; }
  float farClip() const { return far_; }
  // Higher depth draws later, on top.
  float depth() const { return depth_; }
  void setDepth(float d) { depth_ = d; }
  CameraClear clearMode() const { return clear_; }
  Color backgroundColor() const { return background_; }
  // Layers drawn: bit n set draws objects of layer n.
  std::uint32_t cullingMask() const { return cullingMask_; }

  // The ray through a screen point of a screen of `screenSize` pixels, from the camera's
  // position. The screen's centre gives the camera's forward direction.
  ViewRay screenPointToRay(Vec2 screenPoint, Vec2 screenSize) const;
  // x and y in screen pixels; z is the distance in front of the camera along its forward axis
  // (negative behind it, where x and y mean nothing).
  Vec3 worldToScreenPoint(Vec3 world, Vec2 screenSize) const;

 private:
  float fieldOfView_ = 60;
  float near_ = 0.3f;
  float far_ = 1000;
  float depth_ = 0;
  CameraClear clear_ = CameraClear::Skybox;
  Color background_{0.19f, 0.3f, 0.47f, 1};
  std::uint32_t cullingMask_ = ~0u;
};

}  // namespace platform
