/*
 * Keeps the library's map and its hash index in step, with the index pointing into the map's
 * entries.
 */
#include "platform/render/materials.h"

#include "platform/engine/engine.h"

namespace platform {

void Materials::add(MaterialRef material) {
  if (!material) return;
  auto [it, added] = byName_.try_emplace(material->name());
  it->second = std::move(material);
  // Only a new name needs an index entry: a replacement reuses the map node, whose address stays
  // fixed as others are added.
  if (added) index_.emplace(it->first, &it->second);
}

MaterialRef Materials::find(std::string_view name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : *it->second;
}

MaterialRef Materials::getOrCreate(std::string_view name) {
  if (MaterialRef m = find(name)) return m;
  auto made = std::make_shared<Material>(std::string(name), engine().module<Shaders>().standard());
  add(made);
  return made;
}

}  // namespace platform
