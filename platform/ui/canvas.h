// Canvases: the roots of the on-screen interface. A canvas covers the whole screen; the widgets
// below it are drawn and take clicks while the canvas is enabled on an active object.
//
// Layout sizes are given in reference pixels: with ScaleWithScreenSize a canvas authored for
// 1280 x 720 keeps its look on any screen, scaled between the width's and the height's ratio
// by matchWidthOrHeight (0 follows the width, 1 the height).
#pragma once

#include "platform/math/vec.h"
#include "platform/object/component.h"

namespace platform {

class Registry;

class GameObject;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas final : public Component {
 public:
  friend void registerUiComponents(Registry& reg);

  // Higher sort orders are drawn later, on top, and get clicks first.
  int sortOrder() const { return sortOrder_; }
  void setSortOrder(int order) { sortOrder_ = order; }
  CanvasScaleMode scaleMode() const { return scaleMode_; }
  // At least 1 x 1, and the match 0 to 1 (the scene check holds them so).
  Vec2 referenceResolution() const { return reference_; }
  float matchWidthOrHeight() const { return match_; }

  // Screen pixels per reference pixel on a screen of `screenSize` pixels.
  float scaleFactor(Vec2 screenSize) const;

  // The canvas that lays out `object`: the highest canvas among it and its parents; nullptr
  // when it is on no canvas.
  static Canvas* rootOf(const GameObject& object);

 protected:
  // Makes sure clicks are routed (see platform/ui/ui_input.h).
  void onCreate() override;

 private:
  int sortOrder_ = 0;
  CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
  Vec2 reference_{1280, 720};
  float match_ = 0.5f;
};

}  // namespace platform
