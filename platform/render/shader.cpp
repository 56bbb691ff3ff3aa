/*
 * Fills the shader library with its built-in looks and swaps entries by name. Shaders are
 * immutable behind shared handles, so replacing or renaming one changes later lookups, while
 * materials keep the object they already hold.
 */
#include "platform/render/shader.h"

#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace platform {

Shaders::Shaders(Engine& engine) : EngineModule(engine), glassName_(kDefaultGlassName) {
  add(Shader{"Standard"});
  add(Shader{"Two Sided 2", true, true, false, true});
  add(Shader{"Unlit", false, true, false});
  add(Shader{glassName_, true, false, true});
  standard_ = byName_.at("Standard");
}

ShaderRef Shaders::find(std::string_view name) const {
  auto it = byName_.find(name);
  if (it != byName_.end()) return it->second;
  engine().log().warning("Shader '" + std::string(name) + "' not found");
  return nullptr;
}

void Shaders::add(Shader shader) {
  std::string name = shader.name;
  auto made = std::make_shared<const Shader>(std::move(shader));
  // Keeps the shortcut handle equal to the map's entry when "Standard" is replaced.
  if (name == "Standard") standard_ = made;
  byName_[std::move(name)] = std::move(made);
}

void Shaders::setGlassShaderName(std::string name) {
  // Setting the current name again must not make a new object, or handles already given out would
  // differ from later lookups.
  if (name.empty() || name == glassName_) return;
  ShaderRef old;
  if (auto it = byName_.find(glassName_); it != byName_.end()) {
    old = it->second;
    byName_.erase(it);
  }
  // Copies the flags of the current glass shader, so a look replaced through add survives the
  // rename.
  Shader glass = old ? *old : Shader{{}, true, false, true};
  glass.name = name;
  glassName_ = std::move(name);
  add(std::move(glass));
}

}  // namespace platform
