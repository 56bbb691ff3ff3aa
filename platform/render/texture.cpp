/*
 * Holds RGBA pixels with a process-wide id and a version, and builds simple solid and checker
 * pictures. Pixels are either given at once or left to a maker function that makeNow runs later.
 * Whichever way they arrive, their count is checked against width and height before they are
 * relied on.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace platform {

namespace {

std::uint64_t nextTextureId() {
  // Ids start at 1. Relaxed order is enough, since they only need to be unique across threads.
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

bool sizeMatches(int width, int height, std::size_t bytes) {
  // Four bytes per pixel, so 2 x 2 needs 16. The signs are tested before the casts, which would
  // turn a negative size into a huge one.
  return width > 0 && height > 0 &&
         static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 == bytes;
}

// Rounds to nearest: 0.5 becomes 127.5 and then 128.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f)); }

void put(std::vector<std::uint8_t>& px, std::size_t i, Color c) {
  px[i] = toByte(c.r);
  px[i + 1] = toByte(c.g);
  px[i + 2] = toByte(c.b);
  px[i + 3] = toByte(c.a);
}

}  // namespace

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> pixels)
    : id_(nextTextureId()), name_(std::move(name)) {
  if (sizeMatches(width, height, pixels.size())) {
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
  }
}

Texture::Texture(std::string name, int width, int height, PixelMaker makePixels)
    : id_(nextTextureId()), name_(std::move(name)) {
  // The size is known at once, while the maker waits for makeNow.
  if (width > 0 && height > 0 && makePixels) {
    width_ = width;
    height_ = height;
    makePixels_ = std::move(makePixels);
  }
}

void Texture::makeNow() const {
  // Taken out of the member first, so the maker and what it captured are released when this call
  // ends.
  PixelMaker make = std::move(makePixels_);
  makePixels_ = nullptr;
  pixels_ = make();
  // A maker that returns the wrong amount yields transparent black of the promised size, which is
  // already visible to callers.
  if (!sizeMatches(width_, height_, pixels_.size()))
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
}

bool Texture::assign(int width, int height, std::vector<std::uint8_t> pixels) {
  // Raised even when the pixels are refused, because the old picture is gone then too.
  ++version_;
  // A maker still waiting would otherwise overwrite the new pixels later.
  makePixels_ = nullptr;
  if (!sizeMatches(width, height, pixels.size())) {
    width_ = height_ = 0;
    pixels_.clear();
    return false;
  }
  width_ = width;
  height_ = height;
  pixels_ = std::move(pixels);
  return true;
}

TextureRef makeSolidTexture(std::string name, Color color, int size) {
  size = std::clamp(size, 1, 4096);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * size * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) put(px, i, color);
  return std::make_shared<Texture>(std::move(name), size, size, std::move(px));
}

TextureRef makeCheckerTexture(std::string name, Color a, Color b, int size, int cells) {
  size = std::clamp(size, 1, 4096);
  // No more cells than pixels, so each cell is at least one pixel wide.
  cells = std::clamp(cells, 1, size);
  // Every engine has one, and only a window draws it.
  auto make = [a, b, size, cells] {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        // With size 8 and 2 cells, x = 3 falls in column 0 and x = 4 in column 1; an odd sum of
        // column and row takes colour b.
        bool odd = ((x * cells / size) + (y * cells / size)) % 2 != 0;
        put(px, (static_cast<std::size_t>(y) * size + x) * 4, odd ? b : a);
      }
    return px;
  };
  return std::make_shared<Texture>(std::move(name), size, size, Texture::PixelMaker(make));
}

}  // namespace platform
