// Image effects: post-processing of a camera's picture, as components on the camera's object.
// The front end applies each one that is enabled on an active object with a camera, in the
// order blur, grayscale, vignette. Scenes usually add them disabled; the game switches them on
// (the player's death turns blur and grayscale on, the last kill the vignette).
#pragma once

#include "platform/math/vec.h"
#include "platform/object/component.h"

namespace platform {

class Registry;

class BlurEffect final : public Component {
 public:
  friend void registerRenderComponents(Registry& reg);

  // Blur radius in units of 1/360 of the screen height, 0 to 10.
  float strength() const { return strength_; }
  // Passes of the blur, 1 to 8; more passes give a smoother result.
  int iterations() const { return iterations_; }

 private:
  float strength_ = 3;
  int iterations_ = 2;
};

class GrayscaleEffect final : public Component {
 public:
  friend void registerRenderComponents(Registry& reg);

  // 0 leaves the colours, 1 is full grey.
  float amount() const { return amount_; }
  // The grey is multiplied by this colour: white for plain grey, a blue for a cold look.
  Color tint() const { return tint_; }

 private:
  float amount_ = 1;
  Color tint_ = Color::white();
};

class VignetteEffect final : public Component {
 public:
  friend void registerRenderComponents(Registry& reg);

  // Darkening towards the corners: 0 none, 1 black corners; kept within 0..1.
  float intensity() const { return intensity_; }
  void setIntensity(float v) { intensity_ = clamp01(v); }
  // Colour fringes towards the edges, in pixels of the 720-line screen at the corners; kept
  // within 0..20.
  float chromaticAberration() const { return aberration_; }
  void setChromaticAberration(float pixels);

 private:
  float intensity_ = 0.45f;
  float aberration_ = 4;
};

}  // namespace platform
