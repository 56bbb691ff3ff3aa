// The material library: materials by name, so that scene files and templates can share them.
// Kept across scene loads, like assets: a change made in one scene (a shader switch) is still
// there when the scene is loaded again, so scenes set the looks they rely on when they start.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/module.h"
#include "platform/render/material.h"

namespace platform {

class Materials : public EngineModule {
 public:
  explicit Materials(Engine& engine) : EngineModule(engine) {}

  // Adds or replaces the material under its own name.
  void add(MaterialRef material);
  // nullptr when there is no material of that name.
  MaterialRef find(std::string_view name) const;
  // The material of that name, made (white, "Standard") and added when it does not exist yet.
  MaterialRef getOrCreate(std::string_view name);
  std::size_t size() const { return byName_.size(); }
  const std::map<std::string, MaterialRef, std::less<>>& all() const { return byName_; }

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      return std::hash<std::string_view>{}(name);
    }
  };
  std::map<std::string, MaterialRef, std::less<>> byName_;
  // The same entries by hash: a scene's load asks for its materials by name a thousand times and
  // more, and many of the names share long beginnings. Its names are the map's own keys.
  std::unordered_map<std::string_view, MaterialRef*, NameHash, std::equal_to<>> index_;
};

}  // namespace platform
