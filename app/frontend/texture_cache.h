// The GPU copies of the engine's textures, uploaded on first use and again when a texture's
// pixels change (its version goes up).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/texture.h"

namespace sniper::frontend {

class TextureCache {
 public:
  TextureCache();
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The GL texture of `texture`; a white one for an empty handle or an empty texture.
  unsigned get(const platform::TextureRef& texture);
  // Frees the copies of textures that no longer exist; call now and then, not every frame.
  void prune();

 private:
  struct Entry {
    std::weak_ptr<platform::Texture> source;
    unsigned gl = 0;
    std::uint32_t version = 0;
  };
  unsigned white_ = 0;
  std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace sniper::frontend
