// Images: a sprite (or a plain rectangle) in a colour, optionally filled only in part (bars,
// countdown rings).
#pragma once

#include "platform/render/texture.h"
#include "platform/ui/graphic.h"

namespace platform {

class Registry;

enum class ImageType { Simple, Filled };
// Horizontal fills from the left, Vertical from the bottom, Radial360 clockwise from the top.
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image final : public Graphic {
 public:
  friend void registerUiComponents(Registry& reg);

  Image() : Graphic(true) {}

  // Empty: a plain rectangle in the colour.
  const TextureRef& sprite() const { return sprite_; }
  void setSprite(TextureRef t) { sprite_ = std::move(t); }
  ImageType type() const { return type_; }
  void setType(ImageType t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  // Part shown of a Filled image, kept within 0..1 (a NaN counts as 0).
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float f);
  bool preserveAspect() const { return preserveAspect_; }

 private:
  TextureRef sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  float fillAmount_ = 1;
  bool preserveAspect_ = false;
};

}  // namespace platform
