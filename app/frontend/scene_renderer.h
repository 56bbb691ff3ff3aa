// Draws the engine's scene as the rendering camera sees it: the sky, every enabled renderer on an
// active object in its camera's culling mask, lit by the sun, the ambient light and up to four
// Light components, in the scene's fog.
#pragma once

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

class SceneRenderer {
 public:
  explicit SceneRenderer(TextureCache& textures) : textures_(textures) {}
  // Compiles the programs; false with `error` set when the driver refuses one.
  bool init(std::string& error);

  // Draws into the bound framebuffer of `width` x `height` pixels. Without an enabled camera the
  // picture is black, as it would be in the game.
  void draw(platform::Engine& engine, int width, int height);

 private:
  struct Item {
    const platform::Renderer* renderer;
    Mat4 model;
    float normal[9];
    float order;  // drawn in increasing order
  };
  struct SurfaceUniforms {
    int viewProj, model, normalMatrix, texTransform, texture, color, emission, unlit, cameraPos,
        ambient, sunDir, sunColor, lightCount, lightPos, lightColor, fogMode, fogColor, fogParams;
  };
  struct SkyUniforms {
    int inverseViewProj, top, horizon, useSkybox, skyTexture, skyColor, fog, fogColor, fogHeight;
  };

  void collect(const platform::Engine& engine, const platform::Camera& camera,
               const Mat4& viewProj);
  void setFrameUniforms(platform::Engine& engine, const Mat4& viewProj, platform::Vec3 eye);
  void drawSky(platform::Engine& engine, const Mat4& viewProj);
  void drawItems(const std::vector<Item>& items, bool transparent);

  TextureCache& textures_;
  std::unique_ptr<PrimitiveMeshes> meshes_;
  GlProgram surface_;
  GlProgram sky_;
  SurfaceUniforms su_{};
  SkyUniforms ku_{};
  unsigned emptyVao_ = 0;
  std::vector<Item> opaque_;
  std::vector<Item> transparent_;
  std::vector<float> lightPos_;
  std::vector<float> lightColor_;
};

}  // namespace sniper::frontend
