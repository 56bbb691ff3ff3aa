// The texture library: textures by name, for scene files and for generated textures.
// Starts with "white", "black" and "checker"; kept across scene loads.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/engine/module.h"
#include "platform/render/texture.h"

namespace platform {

class Textures : public EngineModule {
 public:
  explicit Textures(Engine& engine);

  // Adds or replaces the texture under its own name.
  void add(TextureRef texture);
  // nullptr when there is no texture of that name.
  TextureRef find(std::string_view name) const;

 private:
  std::map<std::string, TextureRef, std::less<>> byName_;
};

}  // namespace platform
