/*
 * Converts window modes and actions to their stored names and back, rebinds keys, and does the aim
 * and stick arithmetic. The name and key tables are indexed by an Action's numeric value, so their
 * entries must follow the enum's order. A lookup by name gives an empty optional for unknown text,
 * which lets a caller keep the value it had.
 */
#include "core/settings.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sniper {

namespace {

// A list that is one entry short still compiles and leaves the last action with an empty name.
constexpr std::array<std::string_view, kActionCount> kActionNames = {
    "Fire", "Scope",  "ZoomIn",     "ZoomOut", "Thermal",   "AutoFire",
    "Map",  "Crouch", "HoldBreath", "Pause",   "FreeCursor"};

// The same keys as the player controller's own defaults.
constexpr std::array<platform::Key, kActionCount> kDefaultKeys = {
    platform::Key::MouseLeft, platform::Key::MouseRight, platform::Key::E,      platform::Key::Q,
    platform::Key::T,         platform::Key::F,          platform::Key::M,      platform::Key::C,
    platform::Key::LeftShift, platform::Key::Escape,     platform::Key::LeftAlt};

}  // namespace

std::string_view windowModeName(WindowMode mode) {
  switch (mode) {
    case WindowMode::Windowed: return "windowed";
    case WindowMode::Borderless: return "borderless";
    case WindowMode::Fullscreen: return "fullscreen";
  }
  return "windowed";
}

std::optional<WindowMode> windowModeFromName(std::string_view name) {
  // Searching through windowModeName keeps the two directions in agreement; the match is
  // case-sensitive.
  for (WindowMode m : {WindowMode::Windowed, WindowMode::Borderless, WindowMode::Fullscreen})
    if (windowModeName(m) == name) return m;
  return std::nullopt;
}

std::string_view actionName(Action action) {
  return kActionNames[static_cast<std::size_t>(action)];
}

std::optional<Action> actionFromName(std::string_view name) {
  for (std::size_t i = 0; i < kActionCount; ++i)
    if (kActionNames[i] == name) return static_cast<Action>(i);
  return std::nullopt;
}

platform::Key defaultKey(Action action) { return kDefaultKeys[static_cast<std::size_t>(action)]; }

std::array<platform::Key, kActionCount> Settings::defaultKeys() { return kDefaultKeys; }

bool rebind(Settings& settings, Action action, platform::Key key, std::string& why) {
  for (std::size_t i = 0; i < kActionCount; ++i) {
    // The action's own slot is skipped, so binding it again to the key it already has succeeds.
    if (i != static_cast<std::size_t>(action) && settings.keys[i] == key) {
      why = std::string(platform::keyName(key)) + " is already bound to " +
            std::string(kActionNames[i]);
      return false;
    }
  }
  settings.keys[static_cast<std::size_t>(action)] = key;
  return true;
}

float scopedSensitivity(float sensitivity, float unzoomedFovDegrees, float zoomedFovDegrees) {
  constexpr double kHalfRadians = std::numbers::pi / 360.0;
  const double wide = std::tan(unzoomedFovDegrees * kHalfRadians);
  // Written as negated comparisons so that NaN also returns the sensitivity unchanged.
  if (!(wide > 0) || !(zoomedFovDegrees > 0)) return sensitivity;
  // From 60 to 30 degrees the factor is 0.268 / 0.577, so 0.1 becomes about 0.046.
  return static_cast<float>(sensitivity * std::tan(zoomedFovDegrees * kHalfRadians) / wide);
}

float verticalFieldOfView(float horizontalDegrees) {
  constexpr double kHalfRadians = std::numbers::pi / 360.0;
  return static_cast<float>(std::atan(std::tan(horizontalDegrees * kHalfRadians) * 9.0 / 16.0) /
                            kHalfRadians);
}

float shapeStick(float value, float deadZone, float curve) {
  const float magnitude = std::min(std::fabs(value), 1.0f);
  // NaN ends here too, and so does a dead zone of 1, before the division by zero below.
  if (!(magnitude > deadZone)) return 0;
  // With dead zone 0.15 and curve 2, a value of 0.575 gives 0.5 squared, 0.25. The power is taken
  // of the magnitude and the sign put back afterwards, since an even power would lose it.
  const float shaped = std::pow((magnitude - deadZone) / (1 - deadZone), curve);
  return value < 0 ? -shaped : shaped;
}

}  // namespace sniper
