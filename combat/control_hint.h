// A hint beside a HUD control that names the key, mouse button or game controller button doing
// the same thing, for whichever device the player used last: "LMB" under the fire button after
// a mouse click, "RT" once the controller's trigger was pulled. The keys are read from the
// player's controller each frame, so a key the player rebinds shows at once.
//
// Scene fields: `Action`, one of "Fire", "Scope", "Zoom" (both zoom keys), "Thermal",
// "AutoFire", "Map", "Crouch", "HoldBreath", "Pause"; the Text on the same object gets the
// label.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "platform/input/input.h"
#include "platform/object/component.h"
#include "platform/object/component_cache.h"
#include "platform/object/ref.h"

namespace platform {
class Registry;
class Text;
}  // namespace platform

namespace sniper {

class PlayerController;

// What a hint's action names, worked out from its name: the Zoom pair, one action, or nothing
// known.
struct HintAction {
  bool known = false;
  bool zoom = false;
  Action action = Action::Fire;
};

class ControlHint final : public platform::Component {
 public:
  std::string Action = "Fire";

  // The label for the given device; empty for an action this hint does not know.
  static std::string labelFor(std::string_view action, const PlayerController& player,
                              platform::InputDevice device);

 protected:
  void onUpdate() override;

 private:
  platform::Ref<PlayerController> player_;
  platform::ComponentCache<platform::Text> text_;
  // The label of the last frame, rebuilt in place (so that a hint allocates nothing) and only
  // when the keys it names have changed.
  std::string label_;
  std::uint32_t labelKeys_ = 0;  // the keys it names, packed; 0 before the first
  // `Action` as last read, and what it names: the name is looked up again only when it changes.
  std::string parsedAction_;
  HintAction action_;
};

// The short name a hint shows for a key: "LMB", "Shift", "Esc", "RT", "LB", "A", ...
std::string_view keyHintLabel(platform::Key key);

bool isHintAction(std::string_view action);

void registerControlHintComponents(platform::Registry& reg);

}  // namespace sniper
