#include "platform/render/materials.h"

#include "platform/engine/engine.h"

namespace platform {

void Materials::add(MaterialRef material) {
  if (!material) return;
  std::string name = material->name();
  byName_[std::move(name)] = std::move(material);
}

MaterialRef Materials::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

MaterialRef Materials::getOrCreate(std::string_view name) {
  if (MaterialRef m = find(name)) return m;
  auto made = std::make_shared<Material>(std::string(name), engine().module<Shaders>().standard());
  add(made);
  return made;
}

}  // namespace platform
