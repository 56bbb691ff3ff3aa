// Buttons: a click runs the button's actions once, in order.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_actions.h"

namespace platform {

class Registry;

class Button final : public Selectable {
 public:
  friend void registerUiComponents(Registry& reg);

  UiActionList& onClick() { return onClick_; }
  const UiActionList& onClick() const { return onClick_; }

  // Runs the actions when the button accepts clicks; returns whether they ran.
  bool click();

  void pointerClick(Vec2 screenPoint, const UiRect& rect) override;

 protected:
  // A scene file's click list goes first, before actions added in code.
  void onCreate() override;

 private:
  UiActionList onClick_;
  std::vector<std::function<void()>> sceneOnClick_;
};

}  // namespace platform
