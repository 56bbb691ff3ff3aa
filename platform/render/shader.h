// Shaders by name. The game switches materials between a few named looks (the normal skin,
// the thermal "Two Sided 2" look, a glass look for buildings); the front end draws each by its
// flags, not by compiling anything named here.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/module.h"

namespace platform {

struct Shader {
  std::string name;
  bool twoSided = false;     // back faces drawn too
  bool unlit = false;        // colour and texture only, no lighting or fog
  bool transparent = false;  // blended with what is behind, using the colour's alpha
  // Drawn as body heat: bright and ungraded whatever the colour, the light and the camera's
  // effects (the thermal look of skins).
  bool heat = false;
};

using ShaderRef = std::shared_ptr<const Shader>;

// Knows "Standard", "Two Sided 2" (two-sided, unlit heat: the thermal look), "Unlit" and the glass
// shader under its configurable name. Every lookup of one name returns the same handle.
class Shaders : public EngineModule {
 public:
  static constexpr std::string_view kDefaultGlassName = "Effects/Glass";

  explicit Shaders(Engine& engine);

  // The shader of that name; nullptr and a warning line ("Shader 'X' not found") when unknown.
  ShaderRef find(std::string_view name) const;
  // Same as find("Standard"), without the lookup.
  const ShaderRef& standard() const { return standard_; }
  // Adds or replaces a shader under its name.
  void add(Shader shader);

  // The glass shader's name (a setting of the game): renames the one transparent glass shader,
  // so a later find of the old name fails.
  void setGlassShaderName(std::string name);
  const std::string& glassShaderName() const { return glassName_; }

 private:
  std::map<std::string, ShaderRef, std::less<>> byName_;
  ShaderRef standard_;
  std::string glassName_;
};

}  // namespace platform
