// The player's options: aim, keys, gamepad, video, audio and accessibility, with their defaults
// and sane ranges. Stored in their own file, apart from the progress
// (core/settings_file.h).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/input/input.h"

namespace sniper {

enum class WindowMode { Windowed, Borderless, Fullscreen };

std::string_view windowModeName(WindowMode mode);  // "windowed", "borderless", "fullscreen"
std::optional<WindowMode> windowModeFromName(std::string_view name);

// Every action a key can be bound to.
enum class Action {
  Fire,
  Scope,
  ZoomIn,
  ZoomOut,
  Thermal,
  AutoFire,
  Map,
  Crouch,
  HoldBreath,
  Pause,
  FreeCursor,
  Count
};
constexpr std::size_t kActionCount = static_cast<std::size_t>(Action::Count);

std::string_view actionName(Action action);                   // "Fire", "Scope", "ZoomIn", ...
std::optional<Action> actionFromName(std::string_view name);  // none for a name of no action
platform::Key defaultKey(Action action);

struct Range {
  float min, max;
  bool contains(float v) const { return v >= min && v <= max; }
};
inline constexpr Range kSensitivityRange{0.01f, 10.0f};
// Degrees across a 16:9 screen, as players compare it between games; the camera's own field of
// view is the vertical one (verticalFieldOfView).
inline constexpr Range kFieldOfViewRange{50.0f, 100.0f};
inline constexpr Range kDeadZoneRange{0.0f, 0.9f};
inline constexpr Range kCurveRange{1.0f, 4.0f};
inline constexpr Range kResolutionScaleRange{0.5f, 2.0f};
inline constexpr Range kVolumeRange{0.0f, 1.0f};
inline constexpr int kQualityLevels = 6;  // 0 (fastest) to 5 (best)

struct Settings {
  // Aim: axis units per pixel of mouse motion, unscoped.
  float mouseSensitivity = 0.1f;
  bool invertY = false;
  float fieldOfView = 60;  // the unscoped camera's, across a 16:9 screen (36° high)
  std::array<platform::Key, kActionCount> keys = defaultKeys();
  // Gamepad sticks: the share of the stick's travel that is ignored, and the power the rest is
  // raised to (1 straight, 2 slow near the centre for fine aim).
  float stickDeadZone = 0.15f;
  float stickCurve = 2.0f;
  // Video.
  WindowMode windowMode = WindowMode::Windowed;
  int width = 1280, height = 720;  // the window's size in windowed mode
  float resolutionScale = 1.0f;
  bool vsync = true;
  int quality = 2;
  // Audio, 0 to 1; music and effects are also scaled by the master volume.
  float masterVolume = 1.0f, musicVolume = 0.8f, effectsVolume = 1.0f;
  // Accessibility.
  bool subtitles = true;
  bool reducedMotion = false;  // no scope sway, no camera shakes

  platform::Key key(Action a) const { return keys[static_cast<std::size_t>(a)]; }
  static std::array<platform::Key, kActionCount> defaultKeys();
};

// Binds `key` to `action` unless another action has it; then returns false and says which in
// `why` ("E is already bound to ZoomIn").
bool rebind(Settings& settings, Action action, platform::Key key, std::string& why);

// The sensitivity that turns the view by the same share of the screen per mouse movement at a
// narrower field of view (the scope's): s × tan(zoomed / 2) / tan(unzoomed / 2), in degrees.
float scopedSensitivity(float sensitivity, float unzoomedFovDegrees, float zoomedFovDegrees);

// The vertical field of view of a 16:9 view `horizontalDegrees` wide, in degrees.
float verticalFieldOfView(float horizontalDegrees);

// A stick's axis after the dead zone and the response curve: 0 inside the dead zone, then
// rising from 0 to ±1 over the rest of the travel as ((|v| − dz) / (1 − dz))^curve.
float shapeStick(float value, float deadZone, float curve);

}  // namespace sniper
