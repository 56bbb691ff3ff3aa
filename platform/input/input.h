// The input model: what the front end (or an input script) says the player is doing.
// The front end writes the live state at any time; the engine takes a snapshot at the start of
// each frame, so a frame sees one consistent picture and "pressed this frame" is well defined.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vec.h"

namespace platform {

enum class Key : std::uint8_t {
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Escape,
  Space,
  Return,
  Tab,
  Backspace,
  LeftShift,
  LeftControl,
  LeftAlt,
  Up,
  Down,
  Left,
  Right,
  F1,
  F2,
  F3,
  F4,
  MouseLeft,
  MouseRight,
  MouseMiddle,
  // A game controller's buttons, named after the common layout (A at the bottom of the four).
  // The triggers read as buttons once pulled past their half.
  PadA,
  PadB,
  PadX,
  PadY,
  PadBack,
  PadStart,
  PadLeftStick,
  PadRightStick,
  PadLeftShoulder,
  PadRightShoulder,
  PadLeftTrigger,
  PadRightTrigger,
  PadUp,
  PadDown,
  PadLeft,
  PadRight,
  Count
};

// The keys a game controller presses.
constexpr bool isPadKey(Key key) { return key >= Key::PadA && key < Key::Count; }

// Where the player's last input came from: the hints on the screen show that device's buttons.
enum class InputDevice : std::uint8_t { KeyboardMouse, Pad };

std::string_view keyName(Key key);
// Accepts the names keyName() gives ("A", "Space", "MouseLeft", ...), case-insensitively.
std::optional<Key> keyFromName(std::string_view name);

// A click of the pointer in screen pixels, origin at the top left.
struct PointerClick {
  Vec2 position;
};

class Input {
 public:
  // ---- Written by the front end or an input script -------------------------------------------
  void setKey(Key key, bool down);
  // Axes keep their value until set again; "MX" and "MY" are the aim deltas of this frame.
  // A game controller gives its sticks as "LookX"/"LookY" (right) and "MoveX"/"MoveY" (left),
  // each from -1 to 1 after its dead zone and curve, up and right positive, and "Pads", the
  // number of controllers connected.
  void setAxis(std::string_view name, float value);
  void setPointer(Vec2 position) { live_.pointer = position; }
  void click(Vec2 position);
  void setScreenSize(Vec2 size) { screenSize_ = size; }

  // ---- Read by the game ---------------------------------------------------------------------
  bool key(Key key) const { return frame_.keys[index(key)]; }
  bool keyDown(Key key) const { return frame_.keys[index(key)] && !previousKeys_[index(key)]; }
  bool keyUp(Key key) const { return !frame_.keys[index(key)] && previousKeys_[index(key)]; }
  // Inline, so that the head of a name written in the caller is worked out as it compiles.
  float axis(std::string_view name) const {
    const std::uint64_t head = headOf(name);
    for (const AxisSlot& slot : axisSlots_)
      if (slot.head == head && slot.name.size() == name.size() &&
          (name.size() <= 8 || slot.name == name))
        return slot.value;
    return 0.0f;
  }
  using AxisValues = std::map<std::string, float, std::less<>>;
  // Every axis this frame has a value for, by name (a recorder writes them down).
  const AxisValues& axes() const { return frame_.axes; }
  Vec2 pointer() const { return frame_.pointer; }
  const std::vector<PointerClick>& clicks() const { return frameClicks_; }
  Vec2 screenSize() const { return screenSize_; }
  // The device of the latest press, motion or click up to this frame; taken from the frame's
  // own keys and axes, so a replayed frame agrees with the recorded one.
  InputDevice lastDevice() const { return lastDevice_; }

  bool cursorVisible() const { return cursorVisible_; }
  void setCursorVisible(bool visible) { cursorVisible_ = visible; }
  // The window has the keyboard focus; always true headless.
  bool focused() const { return focused_; }
  void setFocused(bool focused) { focused_ = focused; }

  // Called by the engine at the start of a frame.
  void snapshot();

 private:
  static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
  // A name's first eight bytes, the first in the lowest.
  static constexpr std::uint64_t headOf(std::string_view name) {
    std::uint64_t head = 0;
    for (std::size_t i = 0; i < name.size() && i < 8; ++i)
      head |= static_cast<std::uint64_t>(static_cast<unsigned char>(name[i])) << (8 * i);
    return head;
  }
  struct State {
    std::array<bool, static_cast<std::size_t>(Key::Count)> keys{};
    AxisValues axes;
    Vec2 pointer;
  };
  State live_;
  State frame_;
  std::array<bool, static_cast<std::size_t>(Key::Count)> previousKeys_{};
  Vec2 previousPointer_;
  std::vector<PointerClick> pendingClicks_;
  std::vector<PointerClick> frameClicks_;
  // Which device each axis of the frame speaks for, in the order of frame_.axes.
  enum class AxisDevice : std::uint8_t { None, Pad, Desk };
  std::vector<AxisDevice> axisDevices_;
  // The frame's axes side by side, in the order of frame_.axes: the scripts read a handful of
  // short names many times a frame, and a scan comparing their heads and lengths as numbers
  // finds them sooner than a walk of the tree comparing every name on the way.
  struct AxisSlot {
    std::string name;
    std::uint64_t head = 0;  // the name's first eight bytes: most names are all head
    float value = 0;
  };
  std::vector<AxisSlot> axisSlots_;
  void takeNewAxes();
  void noteDevice();

  Vec2 screenSize_{1280, 720};
  InputDevice lastDevice_ = InputDevice::KeyboardMouse;
  bool cursorVisible_ = true;
  bool focused_ = true;
};

}  // namespace platform
