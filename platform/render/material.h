// Materials: how a renderer's surface looks. Shared: every renderer holding the same handle
// changes with it, which is how the game recolours all enemy skins at once.
#pragma once

#include <memory>
#include <string>

#include "platform/math/vec.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"

namespace platform {

class Material {
 public:
  explicit Material(std::string name = {}, ShaderRef shader = nullptr)
      : name_(std::move(name)), shader_(std::move(shader)) {}

  const std::string& name() const { return name_; }

  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }

  // Multiplied with the colour; none: the colour alone.
  const TextureRef& mainTexture() const { return mainTexture_; }
  void setMainTexture(TextureRef t) { mainTexture_ = std::move(t); }
  // In texture repeats: (0.5, 0) shifts the picture by half its width. Any value; the front end
  // wraps it.
  Vec2 mainTextureOffset() const { return offset_; }
  void setMainTextureOffset(Vec2 o) { offset_ = o; }
  Vec2 mainTextureScale() const { return scale_; }
  void setMainTextureScale(Vec2 s) { scale_ = s; }

  // Empty: drawn as "Standard".
  const ShaderRef& shader() const { return shader_; }
  void setShader(ShaderRef s) { shader_ = std::move(s); }

  // Light given off by the surface itself, seen even in the dark and through fog.
  bool hasEmission() const { return hasEmission_; }
  Color emission() const { return emission_; }
  void setEmission(Color c) {
    emission_ = c;
    hasEmission_ = true;
  }
  void clearEmission() { hasEmission_ = false; }

 private:
  std::string name_;
  Color color_ = Color::white();
  TextureRef mainTexture_;
  Vec2 offset_{0, 0};
  Vec2 scale_{1, 1};
  ShaderRef shader_;
  Color emission_ = Color::black();
  bool hasEmission_ = false;
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace platform
