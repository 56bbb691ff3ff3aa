#include "combat/control_hint.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "character/player_controller.h"
#include "core/game_settings.h"
#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/scene/registry.h"
#include "platform/ui/text.h"

namespace sniper {

using platform::Key;

namespace {

constexpr std::array<std::string_view, 9> kActions = {
    "Fire", "Scope", "Zoom", "Thermal", "AutoFire", "Map", "Crouch", "HoldBreath", "Pause"};

// The pad button of one action the hint shows; Zoom has two and is put together by the caller.
Key padOf(Action action, const PlayerController& p) {
  switch (action) {
    case Action::Fire: return p.FirePad;
    case Action::Scope: return p.ScopePad;
    case Action::Thermal: return p.ThermalPad;
    case Action::AutoFire: return p.AutoFirePad;
    case Action::Map: return p.MapPad;
    case Action::Crouch: return p.CrouchPad;
    case Action::HoldBreath: return p.BreathPad;
    case Action::Pause:
    default: return p.PausePad;
  }
}

}  // namespace

bool isHintAction(std::string_view action) {
  return std::find(kActions.begin(), kActions.end(), action) != kActions.end();
}

std::string_view keyHintLabel(Key key) {
  switch (key) {
    case Key::MouseLeft: return "LMB";
    case Key::MouseRight: return "RMB";
    case Key::MouseMiddle: return "MMB";
    case Key::LeftShift: return "Shift";
    case Key::LeftControl: return "Ctrl";
    case Key::LeftAlt: return "Alt";
    case Key::Escape: return "Esc";
    case Key::Return: return "Enter";
    case Key::Backspace: return "Bksp";
    case Key::PadLeftStick: return "LS";
    case Key::PadRightStick: return "RS";
    case Key::PadLeftShoulder: return "LB";
    case Key::PadRightShoulder: return "RB";
    case Key::PadLeftTrigger: return "LT";
    case Key::PadRightTrigger: return "RT";
    case Key::PadUp: return "D-pad up";
    case Key::PadDown: return "D-pad down";
    case Key::PadLeft: return "D-pad left";
    case Key::PadRight: return "D-pad right";
    default: break;
  }
  // The rest are named by themselves: letters, digits, F keys, A/B/X/Y, Start, Back, Space.
  std::string_view name = platform::keyName(key);
  return platform::isPadKey(key) ? name.substr(3) : name;
}

namespace {

// What a hint shows for an action on the device: nothing for an action it does not know, one key,
// or for Zoom two (zoom out first).
struct HintKeys {
  bool known = false;
  bool pair = false;
  Key first = Key::Count;
  Key second = Key::Count;
};

HintAction hintActionOf(std::string_view action) {
  HintAction h;
  if (action == "Zoom") {
    h.known = h.zoom = true;
    return h;
  }
  if (!isHintAction(action)) return h;
  const std::optional<sniper::Action> a = actionFromName(action);
  if (!a) return h;
  h.known = true;
  h.action = *a;
  return h;
}

HintKeys hintKeys(const HintAction& h, const PlayerController& p, bool pad) {
  HintKeys k;
  const Settings& keys = p.engine().module<GameSettings>().current();
  if (!h.known) return k;
  if (h.zoom) {
    k.first = pad ? p.ZoomOutPad : keys.key(Action::ZoomOut);
    k.second = pad ? p.ZoomInPad : keys.key(Action::ZoomIn);
    k.known = k.pair = true;
    return k;
  }
  // The keyboard's key as the player bound it in the settings.
  k.first = pad ? padOf(h.action, p) : keys.key(h.action);
  k.known = true;
  return k;
}

// The hint keys in one number, never 0 (the number of a label not yet written).
std::uint32_t packed(const HintKeys& k) {
  return 1u << 24 | (k.known ? 1u << 17 : 0u) | (k.pair ? 1u << 16 : 0u) |
         static_cast<std::uint32_t>(k.first) << 8 | static_cast<std::uint32_t>(k.second);
}

// Into `out`'s own storage: a hint writes its label whenever its keys change.
void writeLabel(std::string& out, const HintKeys& k) {
  out.clear();
  if (!k.known) return;
  out.append(keyHintLabel(k.first));
  if (k.pair) out.append(" / ").append(keyHintLabel(k.second));
}

}  // namespace

std::string ControlHint::labelFor(std::string_view action, const PlayerController& p,
                                  platform::InputDevice device) {
  std::string label;
  writeLabel(label, hintKeys(hintActionOf(action), p, device == platform::InputDevice::Pad));
  return label;
}

void ControlHint::onUpdate() {
  if (!player_ || !player_->gameObject().activeInHierarchy()) {
    platform::GameObject* o = engine().findWithTag("Player");
    player_ = o ? o->getComponent<PlayerController>() : nullptr;
  }
  platform::Text* text = text_.get(gameObject());
  if (!player_ || !text) return;
  if (Action != parsedAction_) {
    parsedAction_ = Action;
    action_ = hintActionOf(Action);
  }
  const bool pad = engine().input().lastDevice() == platform::InputDevice::Pad;
  const HintKeys keys = hintKeys(action_, *player_, pad);
  const std::uint32_t shown = packed(keys);
  if (shown != labelKeys_) {
    writeLabel(label_, keys);
    labelKeys_ = shown;
  }
  text->assignText(label_);
}

void registerControlHintComponents(platform::Registry& reg) {
  reg.component<ControlHint>("ControlHint")
      .field("Action", &ControlHint::Action)
      .check([](const ControlHint& h, platform::CheckReport& r) {
        if (isHintAction(h.Action)) return;
        std::string names;
        for (std::string_view a : kActions) {
          if (!names.empty()) names += ", ";
          names += a;
        }
        r.problem("Action", "must be one of " + names);
      });
}

}  // namespace sniper
