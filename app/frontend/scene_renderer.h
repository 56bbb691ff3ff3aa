// Draws the engine's scene as the rendering camera sees it: the sky, every enabled renderer on an
// active object in its camera's culling mask, lit by the sun, the ambient light and up to four
// Light components, in the scene's fog.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/frontend/gl_program.h"
#include "app/frontend/mat4.h"
#include "app/frontend/meshes.h"
#include "app/frontend/texture_cache.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace sniper::frontend {

// The camera's grayscale and vignette when the scene's own shaders apply them (no blur and no
// chromatic aberration asks for a pass over the finished picture).
struct ScreenGrade {
  float gray = 0;             // 0..1
  float vignette = 0;         // 0..1
  float tint[3] = {1, 1, 1};  // what the grey is multiplied by
};

class SceneRenderer {
 public:
  explicit SceneRenderer(TextureCache& textures) : textures_(textures) {}
  // Compiles the programs; false with `error` set when the driver refuses one.
  bool init(std::string& error);

  // Draws into the bound framebuffer of `width` x `height` pixels, graded by `grade`. Without
  // an enabled camera the picture is black, as it would be in the game.
  void draw(platform::Engine& engine, int width, int height, ScreenGrade grade = {});

 private:
  struct Item {
    const platform::Renderer* renderer;
    Mat4 model;
    float normal[9];
    float order;  // drawn in increasing order
  };
  struct SurfaceUniforms {
    int viewProj, model, normalMatrix, texTransform, texture, color, emission, shading, cameraPos,
        ambient, sunDir, sunColor, lightPos, lightColor, fogColor, fogParams, grade, gradeScreen,
        gradeTint;
  };
  struct SurfaceProgram {
    GlProgram program;
    SurfaceUniforms uniforms{};
  };
  static constexpr int kLightVariants = 5, kFogVariants = 4;
  struct SkyUniforms {
    int inverseViewProj, top, horizon, useSkybox, skyTexture, skyColor, fog, fogColor, fogHeight,
        solid, solidColor, grade, gradeScreen, gradeTint;
  };

  void collect(const platform::Engine& engine, const platform::Camera& camera,
               const Mat4& viewProj);
  void setFrameUniforms(platform::Engine& engine, const Mat4& viewProj, platform::Vec3 eye);
  void setGrade(int gradeUniform, int screenUniform, int tintUniform) const;
  void drawSky(platform::Engine& engine, const Mat4& viewProj, const platform::Camera& camera);
  void drawItems(const std::vector<Item>& items, bool transparent);

  TextureCache& textures_;
  std::unique_ptr<PrimitiveMeshes> meshes_;
  std::array<SurfaceProgram, kLightVariants * kFogVariants> surfaces_;
  const GlProgram* surface_ = nullptr;  // this frame's variant
  SurfaceUniforms su_{};
  GlProgram sky_;
  SkyUniforms ku_{};
  unsigned emptyVao_ = 0;
  ScreenGrade grade_;
  int width_ = 1, height_ = 1;
  std::vector<Item> opaque_;
  std::vector<Item> transparent_;
  std::vector<float> lightPos_;
  std::vector<float> lightColor_;
};

}  // namespace sniper::frontend
