/*
 * Keeps textures in a map under their own names, beginning with the three built-in ones.
 */
#include "platform/render/textures.h"

namespace platform {

Textures::Textures(Engine& engine) : EngineModule(engine) {
  add(makeSolidTexture("white", Color::white()));
  add(makeSolidTexture("black", Color::black()));
  add(makeCheckerTexture("checker", Color{0.8f, 0.8f, 0.8f, 1}, Color{0.3f, 0.3f, 0.3f, 1}));
}

void Textures::add(TextureRef texture) {
  // A null texture has no name to be filed under, so it is ignored.
  if (!texture) return;
  std::string name = texture->name();
  byName_[std::move(name)] = std::move(texture);
}

TextureRef Textures::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

}  // namespace platform
