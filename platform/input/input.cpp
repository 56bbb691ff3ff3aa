#include "platform/input/input.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {
constexpr std::size_t kPadKeys =
    static_cast<std::size_t>(Key::Count) - static_cast<std::size_t>(Key::PadA);
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::PadA)> kDeskNames = {
    "A",           "B",       "C",     "D",         "E",          "F",          "G",
    "H",           "I",       "J",     "K",         "L",          "M",          "N",
    "O",           "P",       "Q",     "R",         "S",          "T",          "U",
    "V",           "W",       "X",     "Y",         "Z",          "0",          "1",
    "2",           "3",       "4",     "5",         "6",          "7",          "8",
    "9",           "Escape",  "Space", "Return",    "Tab",        "Backspace",  "LeftShift",
    "LeftControl", "LeftAlt", "Up",    "Down",      "Left",       "Right",      "F1",
    "F2",          "F3",      "F4",    "MouseLeft", "MouseRight", "MouseMiddle"};
// clang-format off
constexpr std::array<std::string_view, kPadKeys> kPadNames = {
    "PadA",            "PadB",             "PadX",           "PadY",
    "PadBack",         "PadStart",         "PadLeftStick",   "PadRightStick",
    "PadLeftShoulder", "PadRightShoulder", "PadLeftTrigger", "PadRightTrigger",
    "PadUp",           "PadDown",          "PadLeft",        "PadRight"};
// clang-format on

std::string_view nameAt(std::size_t i) {
  return i < kDeskNames.size() ? kDeskNames[i] : kPadNames[i - kDeskNames.size()];
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

std::string_view keyName(Key key) {
  auto i = static_cast<std::size_t>(key);
  return i < static_cast<std::size_t>(Key::Count) ? nameAt(i) : "?";
}

std::optional<Key> keyFromName(std::string_view name) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(Key::Count); ++i)
    if (equalsIgnoreCase(nameAt(i), name)) return static_cast<Key>(i);
  return std::nullopt;
}

void Input::setKey(Key key, bool down) {
  if (key < Key::Count) live_.keys[index(key)] = down;
}

void Input::setAxis(std::string_view name, float value) {
  auto it = live_.axes.find(name);
  if (it == live_.axes.end()) live_.axes.emplace(std::string(name), value);
  else it->second = value;
}

void Input::click(Vec2 position) { pendingClicks_.push_back(PointerClick{position}); }

void Input::snapshot() {
  previousKeys_ = frame_.keys;
  frame_.keys = live_.keys;
  frame_.pointer = live_.pointer;
  // Axes are never dropped, so once the frame knows as many names as the live state, it knows
  // the same ones in the same order and the values are copied side by side, with no search by
  // name and no map node made in a steady frame.
  if (frame_.axes.size() != live_.axes.size()) takeNewAxes();
  auto to = frame_.axes.begin();
  auto slot = axisSlots_.begin();
  for (const auto& from : live_.axes) {
    (to++)->second = from.second;
    (slot++)->value = from.second;
  }
  frameClicks_.swap(pendingClicks_);
  pendingClicks_.clear();
  noteDevice();
}

void Input::takeNewAxes() {
  for (const auto& [name, value] : live_.axes)
    if (!frame_.axes.contains(name)) frame_.axes.emplace(name, value);
  axisDevices_.clear();
  axisSlots_.clear();
  for (const auto& entry : frame_.axes) {
    axisSlots_.push_back(AxisSlot{entry.first, headOf(entry.first), entry.second});
    std::string_view name = entry.first;
    AxisDevice d = AxisDevice::None;
    if (name == "LookX" || name == "LookY" || name == "MoveX" || name == "MoveY")
      d = AxisDevice::Pad;
    else if (name == "MX" || name == "MY" || name == "Wheel") d = AxisDevice::Desk;
    axisDevices_.push_back(d);
  }
}

// A resting stick reads 0 after its dead zone, so only a deliberate push counts as the pad;
// a pointer that merely stays put says nothing.
void Input::noteDevice() {
  bool pad = false, desk = !frameClicks_.empty() || frame_.pointer != previousPointer_;
  if (frame_.keys != previousKeys_) {
    for (std::size_t i = 0; i < frame_.keys.size(); ++i) {
      if (!frame_.keys[i] || previousKeys_[i]) continue;
      (isPadKey(static_cast<Key>(i)) ? pad : desk) = true;
    }
  }
  auto d = axisDevices_.begin();
  for (const auto& entry : frame_.axes) {
    AxisDevice device = *d++;
    if (device == AxisDevice::None || entry.second == 0) continue;
    (device == AxisDevice::Pad ? pad : desk) = true;
  }
  previousPointer_ = frame_.pointer;
  // Both in one frame: the pad wins only when the desk did nothing new.
  if (desk) lastDevice_ = InputDevice::KeyboardMouse;
  else if (pad) lastDevice_ = InputDevice::Pad;
}

}  // namespace platform
