// Buttons: a click runs the button's actions once, in order.
#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_actions.h"

namespace platform {

class Button : public Selectable {
 public:
  UiActionList& onClick() { return onClick_; }
  const UiActionList& onClick() const { return onClick_; }

  // Runs the actions when the button accepts clicks; returns whether they ran.
  bool click();

  void pointerClick(Vec2 screenPoint, const UiRect& rect) override;

 private:
  UiActionList onClick_;
};

}  // namespace platform
