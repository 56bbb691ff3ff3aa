#include "platform/input/input.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "A",           "B",       "C",     "D",         "E",          "F",          "G",
    "H",           "I",       "J",     "K",         "L",          "M",          "N",
    "O",           "P",       "Q",     "R",         "S",          "T",          "U",
    "V",           "W",       "X",     "Y",         "Z",          "0",          "1",
    "2",           "3",       "4",     "5",         "6",          "7",          "8",
    "9",           "Escape",  "Space", "Return",    "Tab",        "Backspace",  "LeftShift",
    "LeftControl", "LeftAlt", "Up",    "Down",      "Left",       "Right",      "F1",
    "F2",          "F3",      "F4",    "MouseLeft", "MouseRight", "MouseMiddle"};

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

std::string_view keyName(Key key) {
  auto i = static_cast<std::size_t>(key);
  return i < kKeyNames.size() ? kKeyNames[i] : "?";
}

std::optional<Key> keyFromName(std::string_view name) {
  for (std::size_t i = 0; i < kKeyNames.size(); ++i)
    if (equalsIgnoreCase(kKeyNames[i], name)) return static_cast<Key>(i);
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

float Input::axis(std::string_view name) const {
  auto it = frame_.axes.find(name);
  return it == frame_.axes.end() ? 0.0f : it->second;
}

void Input::snapshot() {
  previousKeys_ = frame_.keys;
  frame_.keys = live_.keys;
  frame_.pointer = live_.pointer;
  // Copy values in place so that a steady frame does not allocate map nodes.
  for (auto& [name, value] : live_.axes) {
    auto it = frame_.axes.find(name);
    if (it == frame_.axes.end()) frame_.axes.emplace(name, value);
    else it->second = value;
  }
  frameClicks_.swap(pendingClicks_);
  pendingClicks_.clear();
}

}  // namespace platform
