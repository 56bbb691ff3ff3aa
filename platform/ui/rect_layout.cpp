/*
 * Computes screen rectangles by recursing up to the root canvas, then placing each layout inside
 * its parent's result. Anchors are fractions of the parent; size and position are multiplied by
 * the canvas scale.
 */
#include "platform/ui/rect_layout.h"

#include "platform/object/game_object.h"
#include "platform/ui/canvas.h"

namespace platform {

namespace {

UiRect screen(Vec2 size) { return {0, 0, size.x, size.y}; }

}  // namespace

// For a parent at x 0 with width 1000, both anchors 0.5, pivot 0.5, size 200, position 10 and
// scale 2: width is 400, pivotX 520 and x 320.
UiRect RectLayout::placeIn(const UiRect& parent, float scale) const {
  float left = parent.x + anchorMin_.x * parent.width;
  float top = parent.y + anchorMin_.y * parent.height;
  float spanX = (anchorMax_.x - anchorMin_.x) * parent.width;
  float spanY = (anchorMax_.y - anchorMin_.y) * parent.height;
  float width = spanX + size_.x * scale;
  float height = spanY + size_.y * scale;
  float pivotX = left + spanX * pivot_.x + position_.x * scale;
  float pivotY = top + spanY * pivot_.y + position_.y * scale;
  return {pivotX - pivot_.x * width, pivotY - pivot_.y * height, width, height};
}

void RectLayout::setStretch() {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  position_ = {0, 0};
  size_ = {0, 0};
}

UiRect RectLayout::screenRect(Vec2 screenSize) const {
  return screenRectOf(gameObject(), screenSize);
}

UiRect RectLayout::screenRectOf(const GameObject& object, Vec2 screenSize) {
  Canvas* root = Canvas::rootOf(object);
  const GameObject* parent = object.parentObject();
  // The root canvas fills the screen whatever its own layout says, and ends the recursion.
  if (!root || &root->gameObject() == &object || !parent) return screen(screenSize);
  UiRect outer = screenRectOf(*parent, screenSize);
  const RectLayout* layout = object.getComponent<RectLayout>();
  return layout ? layout->placeIn(outer, root->scaleFactor(screenSize)) : outer;
}

}  // namespace platform
