/*
 * Maps engine texture ids to GL textures, with a single white pixel for handles that have nothing
 * to show. Entries hold weak references, so the cache does not keep an engine texture alive.
 * Construction, get(), prune() and destruction call GL and need its context current.
 */
#include "app/frontend/texture_cache.h"

#include <epoxy/gl.h>

namespace sniper::frontend {

namespace {

// Replaces the whole image, so a changed size is fine, and rebuilds the mipmaps the minifying
// filter reads. The texture stays bound to the active unit.
void upload(unsigned gl, int width, int height, const std::uint8_t* pixels) {
  glBindTexture(GL_TEXTURE_2D, gl);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Materials scroll their textures by any offset, so every texture repeats.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

}  // namespace

TextureCache::TextureCache() {
  // White leaves a material's colour unchanged when the shader multiplies the two.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  upload(white_, 1, 1, white);
}

TextureCache::~TextureCache() {
  for (auto& [id, e] : entries_) glDeleteTextures(1, &e.gl);
  glDeleteTextures(1, &white_);
}

unsigned TextureCache::get(const platform::TextureRef& texture) {
  if (!texture || texture->width() == 0 || texture->height() == 0) return white_;
  Entry& e = entries_[texture->id()];
  if (e.gl == 0) {
    glGenTextures(1, &e.gl);
    e.source = texture;
  }
  // The GL name stays the same when the pixels are uploaded again.
  if (e.version != texture->version()) {
    upload(e.gl, texture->width(), texture->height(), texture->pixels().data());
    e.version = texture->version();
  }
  return e.gl;
}

void TextureCache::prune() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.gl);
      // erase() returns the next entry, so the loop must not step again.
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace sniper::frontend
