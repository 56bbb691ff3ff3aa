// Textures: RGBA8 pictures that materials, images and the sky use. The front end uploads them to
// the GPU and keeps its copy while id() and version() stay the same.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/vec.h"

namespace platform {

class Texture {
 public:
  // `pixels` holds width * height * 4 bytes, rows from the top; a wrong size leaves the texture
  // empty (0 x 0) rather than pointing past the data.
  Texture(std::string name, int width, int height, std::vector<std::uint8_t> pixels);
  // A picture the program works out itself, made when its pixels are first read: a headless
  // run, which draws nothing, never pays for it. The size is fixed now; pixels of another size
  // than width * height * 4 bytes read as transparent black.
  using PixelMaker = std::function<std::vector<std::uint8_t>()>;
  Texture(std::string name, int width, int height, PixelMaker makePixels);

  // Unique for the process; never reused.
  std::uint64_t id() const { return id_; }
  // Raised by every change of the pixels.
  std::uint32_t version() const { return version_; }
  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const {
    if (makePixels_) makeNow();
    return pixels_;
  }

  // Replaces size and pixels (a loaded picture given to an existing texture); same rule as the
  // constructor. Returns false when the size does not match the data.
  bool assign(int width, int height, std::vector<std::uint8_t> pixels);

 private:
  void makeNow() const;

  std::uint64_t id_;
  std::uint32_t version_ = 1;
  std::string name_;
  int width_ = 0;
  int height_ = 0;
  mutable std::vector<std::uint8_t> pixels_;
  mutable PixelMaker makePixels_;  // empty once the pixels are made
};

using TextureRef = std::shared_ptr<Texture>;

// A texture of one colour, `size` x `size` pixels.
TextureRef makeSolidTexture(std::string name, Color color, int size = 4);
// A checker board of `cells` x `cells` squares over `size` x `size` pixels, `a` in the top left.
TextureRef makeCheckerTexture(std::string name, Color a, Color b, int size = 64, int cells = 8);

}  // namespace platform
