// Moving through the interface without a pointer: a game controller's d-pad or left stick moves
// a highlight from button to button and A presses the highlighted one, as a click would.
//
// At the start of each frame, after the clicks are routed, and only while the cursor is shown
// (the game is not aiming) and the controller gave the last input:
//   - the buttons that can be highlighted are the enabled, interactable ones on active objects
//     that would catch a click at their centre, so that a dialog's panel hides those under it;
//   - with none highlighted (or the highlighted one gone), the first in reading order (top to
//     bottom, then left to right) is;
//   - PadUp, PadDown, PadLeft, PadRight, or a push of the left stick ("MoveX"/"MoveY") past
//     half its travel, move to the nearest button within 45 degrees of that way, favouring the
//     one most in line; nothing that way keeps the highlight where it is;
//   - PadA presses the highlighted button;
//   - the press that shows the highlight (the first, or the first after the mouse or keys were
//     used) only shows it.
// The front end draws the highlight around highlightedRect().
#pragma once

#include <vector>

#include "platform/engine/module.h"
#include "platform/math/vec.h"
#include "platform/object/ref.h"
#include "platform/ui/ui_rect.h"

namespace platform {

class Button;

class UiFocus : public EngineModule {
 public:
  explicit UiFocus(Engine& engine) : EngineModule(engine) {}

  // The button to draw the highlight on, or nullptr while there is none to show.
  Button* highlighted() const;
  // Its rectangle on the screen, as of this frame's start.
  UiRect highlightedRect() const { return rect_; }

  void frameBegin() override;

 private:
  struct Candidate {
    Button* button;
    UiRect rect;
  };
  void gatherCandidates();
  // The highlighted button can still be pressed and is not covered; its rectangle refreshed.
  bool stillThere();
  bool catchesAtCentre(const Button& b, const UiRect& rect) const;
  // A direction of this frame's presses or stick push; {0, 0} for none. +y is down the screen.
  Vec2 stepThisFrame();
  void moveFocus(Vec2 direction);

  std::vector<Candidate> candidates_;
  Ref<Button> focus_;
  UiRect rect_;
  bool active_ = false;
  Vec2 stickWay_;  // the way the stick is held past its push, {0, 0} at rest
};

}  // namespace platform
