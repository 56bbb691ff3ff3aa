// Rectangle layout of a widget inside its parent's rectangle (the canvas's is the screen).
//
// Anchors are fractions of the parent's rectangle, (0, 0) its top left and (1, 1) its bottom
// right. anchorMin == anchorMax pins the widget to one point of the parent; otherwise the
// widget stretches with the part of the parent between them. sizeDelta is added to that
// stretched size (so it is the size itself for pinned widgets), anchoredPosition moves the
// pivot away from the anchor point, both in reference pixels of the canvas (+y down). The pivot
// is a fraction of the widget's own rectangle.
//
// An object under a canvas without a RectLayout fills its parent's rectangle.
#pragma once

#include "platform/math/vec.h"
#include "platform/object/component.h"
#include "platform/ui/ui_rect.h"

namespace platform {

class Registry;

class GameObject;

class RectLayout final : public Component {
 public:
  friend void registerUiComponents(Registry& reg);

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  void setAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
  }
  Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 p) { pivot_ = p; }
  Vec2 anchoredPosition() const { return position_; }
  void setAnchoredPosition(Vec2 p) { position_ = p; }
  Vec2 sizeDelta() const { return size_; }
  void setSizeDelta(Vec2 s) { size_ = s; }

  // Fills the parent: anchors (0, 0) to (1, 1), no offsets.
  void setStretch();

  // The widget's rectangle inside `parentRect`, with `scale` screen pixels per reference pixel.
  UiRect placeIn(const UiRect& parentRect, float scale) const;
  // The widget's rectangle on a screen of `screenSize` pixels.
  UiRect screenRect(Vec2 screenSize) const;

  // The rectangle of any object: the screen for a root canvas or an object on no canvas,
  // else its layout inside its parent's rectangle.
  static UiRect screenRectOf(const GameObject& object, Vec2 screenSize);

 private:
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 position_{0, 0};
  Vec2 size_{100, 100};
};

}  // namespace platform
