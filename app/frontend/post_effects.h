// The camera image effects that need the whole picture, as passes over an off-screen picture of
// the scene: blur (separable, ping-ponged between two half-size targets, which a blurred picture
// does not miss), then grayscale and vignette with chromatic aberration in one last pass onto the
// screen. Without blur or aberration the scene's own shaders grade each pixel (grayscale and
// vignette) and the scene goes straight to the screen.
#pragma once

#include <string>

#include "app/frontend/gl_program.h"
#include "platform/engine/engine.h"

namespace sniper::frontend {

// What the rendering camera's effects ask for this frame.
struct EffectSettings {
  bool blur = false;
  float blurStrength = 0;  // 1/360 of the screen height
  int blurIterations = 0;
  float gray = 0;  // 0..1
  float grayTint[3] = {1, 1, 1};
  float vignette = 0;    // 0..1
  float aberration = 0;  // pixels of the 720-line screen at the corners
  bool any() const { return blur || gray > 0 || vignette > 0 || aberration > 0; }
};

// The enabled effects on the rendering camera's object.
EffectSettings effectsOf(const platform::Engine& engine);

class PostEffects {
 public:
  PostEffects() = default;
  ~PostEffects();
  PostEffects(const PostEffects&) = delete;
  PostEffects& operator=(const PostEffects&) = delete;

  bool init(std::string& error);
  // Binds the off-screen target for the scene, (re)made at this size when needed.
  void beginScene(int width, int height);
  // Runs the passes and leaves the result in the default framebuffer, stretched to
  // `screenWidth` × `screenHeight` (the scene may be drawn at a fraction of the screen's size).
  void finish(const EffectSettings& effects, int screenWidth, int screenHeight);

 private:
  struct Target {
    unsigned fbo = 0, color = 0, depth = 0;
  };
  void makeTarget(Target& t, int width, int height, bool depth);
  void makeTargets(int width, int height);
  void freeTargets();

  GlProgram blur_;
  GlProgram finish_;
  int blurImage_ = -1, blurStep_ = -1;
  int finImage_ = -1, finGray_ = -1, finGrayTint_ = -1, finVignette_ = -1, finAberration_ = -1,
      finAspect_ = -1;
  Target scene_;
  Target half_[2];
  unsigned vao_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace sniper::frontend
