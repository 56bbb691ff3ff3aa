// Routing pointer clicks to the interface.
//
// At the start of each frame (frameBegin), every click of the frame's input snapshot goes to
// the topmost widget under it and, when that is an interactable Button or Slider, the button's
// actions run once or the slider's value is set. Topmost: of the enabled canvases on active
// objects, the highest sort order first (the later made among equal orders); inside a canvas,
// the one drawn last, children after their parent and in child order. Widgets on inactive
// objects, disabled components and everything under a disabled canvas are not there.
//
// What catches a click: a Graphic (Image, Text) with raycastTarget on, or an enabled Button or
// Slider (its own rectangle). The click then goes to the first enabled Button or Slider on the
// caught object or its parents within the canvas. A caught click stops there even when nothing
// handles it or the handler is not interactable: a panel's background and a greyed-out button
// shield what lies below them.
#pragma once

#include <cstddef>

#include "platform/engine/module.h"
#include "platform/math/vec.h"
#include "platform/ui/ui_rect.h"

namespace platform {

class Canvas;
class GameObject;
class Selectable;

struct UiHit {
  GameObject* object = nullptr;   // what caught the click; nullptr: the click missed the UI
  Selectable* handler = nullptr;  // the Button or Slider it goes to; may not be interactable
  Canvas* canvas = nullptr;
  UiRect handlerRect;  // the handler's rectangle on the screen
};

class UiInput : public EngineModule {
 public:
  explicit UiInput(Engine& engine) : EngineModule(engine) {}

  // On a screen of the input's screen size.
  UiHit hitTest(Vec2 point) const;
  UiHit hitTest(Vec2 point, Vec2 screenSize) const;
  // Routes one click now, as frameBegin does; returns whether the UI caught it.
  bool click(Vec2 point);

  // Clicks of this frame that the UI caught, so the game can tell a tap on a button from a tap
  // on the world.
  std::size_t clicksCaught() const { return caught_; }

  void frameBegin() override;

 private:
  std::size_t caught_ = 0;
};

}  // namespace platform
