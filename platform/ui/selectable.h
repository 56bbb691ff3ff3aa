// What buttons and sliders share: the interactable switch and the colours the front end tints
// them with. A widget that is not interactable still catches clicks (they do nothing), so what
// lies under a greyed-out button never gets them.
#pragma once

#include "platform/math/vec.h"
#include "platform/object/component.h"
#include "platform/ui/ui_rect.h"

namespace platform {

class Registry;

class Selectable : public Component {
 public:
  friend void registerUiComponents(Registry& reg);

  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }
  // Takes clicks now: interactable, enabled, on an active object.
  bool acceptsClicks() const { return interactable_ && isActiveAndEnabled(); }

  Color normalColor() const { return normal_; }
  Color disabledColor() const { return disabled_; }
  // The tint to draw with now.
  Color currentColor() const { return interactable_ ? normal_ : disabled_; }

  // A click at `screenPoint` inside the widget's rectangle `rect`, routed by UiInput.
  virtual void pointerClick(Vec2 screenPoint, const UiRect& rect) = 0;

 protected:
  Selectable() = default;

 private:
  Color normal_ = Color::white();
  Color disabled_{0.78f, 0.78f, 0.78f, 0.5f};
  bool interactable_ = true;
};

}  // namespace platform
