/*
 * Picks the settings folder and moves Settings to and from a preference store. readSettings starts
 * from a default Settings and passes its fields to a Reader, which overwrites a field only when
 * the stored value parses and is allowed. The Reader also collects the names it was asked for, so
 * warnUnknown must run after the last read, or valid settings would be reported as unknown.
 * writeSettings repeats the same names and the same choice of text or whole number, so a new
 * setting needs a line in both functions.
 */
#include "core/settings_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"

namespace sniper {

namespace {

// Six significant digits hide the float's rounding error: 0.1f widened to double is
// 0.100000001..., yet it is written as 0.1.
std::string text(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(v));
  return buf;
}

// Holds references to the store and the log, so it must not outlive them. In its read methods the
// value argument comes in holding the default and is left alone on failure, which is how the
// warning can name the default.
class Reader {
 public:
  Reader(const platform::PrefStore& store, platform::Log& log) : store_(store), log_(log) {}

  void number(const char* name, float& value, Range range) {
    if (!read(name)) return;
    const std::string raw = describe(name);  // a whole number written by hand counts too
    float v = 0;
    // from_chars reports success on a leading number, so the end pointer is compared too: "0.5x"
    // stops at the x and is refused. It also accepts "inf" and "nan", which the finite test turns
    // away.
    auto [p, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), v);
    if (ec == std::errc() && p == raw.data() + raw.size() && std::isfinite(v) &&
        range.contains(v)) {
      value = v;
      return;
    }
    broken(name, raw, "a number from " + text(range.min) + " to " + text(range.max), text(value));
  }

  void whole(const char* name, int& value, int min, int max) {
    if (!read(name)) return;
    // The fallback sits just outside the range, so it cannot pass for a valid value; for
    // video.quality, 0 to 5, it is -1. A new caller's min must therefore be above the smallest
    // int.
    const int v = store_.getInt(name, min - 1);
    if (v >= min && v <= max) {  // a value stored as text reads as min - 1
      value = v;
      return;
    }
    broken(name, describe(name),
           "a whole number from " + std::to_string(min) + " to " + std::to_string(max),
           std::to_string(value));
  }

  void flag(const char* name, bool& value) {
    int v = value ? 1 : 0;
    // Going through whole refuses numbers such as 2 instead of taking them as true, and v keeps
    // the default when that happens.
    whole(name, v, 0, 1);
    value = v == 1;
  }

  template <class T, class Parse, class Name>
  void named(const char* name, T& value, Parse parse, Name nameOf, const char* what) {
    // parse must return something that tests false on failure, such as an optional; nameOf is its
    // inverse and is used only to print the default.
    if (!read(name)) return;
    const std::string raw = store_.getString(name, "");
    if (auto v = parse(raw)) {
      value = *v;
      return;
    }
    broken(name, raw, what, std::string(nameOf(value)));
  }

  // After every setting has been read: whatever else the store holds is unknown.
  void warnUnknown() const {
    for (const platform::PrefStore::Entry& e : store_.entries())
      if (!known_.count(e.key))
        log_.warning("Settings: unknown setting '" + e.key + "' is ignored");
  }

 private:
  // Notes the name as a known setting; true when the store has a value under it.
  bool read(const char* name) {
    // Noted before the store is asked, so the set holds the supported names whether or not they
    // are present.
    known_.emplace(name);
    return store_.hasKey(name);
  }

  // A whole number is stored as one; anything else stored under its name is shown as text.
  std::string describe(const char* name) const {
    // An empty text result is taken as a sign that the value is a whole number, and it is then
    // read again as one.
    std::string s = store_.getString(name, "");
    return s.empty() ? std::to_string(store_.getInt(name, 0)) : s;
  }

  void broken(const char* name, const std::string& raw, const std::string& what,
              const std::string& fallback) {
    log_.warning(std::string("Settings: '") + name + "' is '" + raw + "', not " + what +
                 "; the default " + fallback + " is used");
  }

  const platform::PrefStore& store_;
  platform::Log& log_;
  std::set<std::string, std::less<>> known_;
};

std::string keyOf(Action a) { return "keys." + std::string(actionName(a)); }

}  // namespace

// Tries the run's own folder, then XDG_CONFIG_HOME, then HOME, and last a folder relative to the
// working directory. An XDG_CONFIG_HOME that is empty or relative is passed over, so HOME decides.
std::filesystem::path resolveSettingsDir(const std::optional<std::filesystem::path>& runDataDir,
                                         std::error_code* error) {
  std::filesystem::path dir;
  if (runDataDir) {
    dir = *runDataDir;
  } else if (const char* xdg = std::getenv("XDG_CONFIG_HOME");
             xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
    dir = std::filesystem::path(xdg) / "sniper";
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    dir = std::filesystem::path(home) / ".config" / "sniper";
  } else {
    dir = "sniper-config";
  }
  // The error_code overload reports failure without throwing. The path is returned even when the
  // folder could not be made, so a caller that cares must pass error; on success it is cleared.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (error) *error = ec;
  return dir;
}

Settings readSettings(const platform::PrefStore& store, platform::Log& log) {
  Settings s;
  Reader r(store, log);
  r.number("aim.sensitivity", s.mouseSensitivity, kSensitivityRange);
  r.flag("aim.invertY", s.invertY);
  r.number("aim.fieldOfView", s.fieldOfView, kFieldOfViewRange);
  r.number("gamepad.deadZone", s.stickDeadZone, kDeadZoneRange);
  r.number("gamepad.curve", s.stickCurve, kCurveRange);
  r.named("video.windowMode", s.windowMode, windowModeFromName, windowModeName,
          "windowed, borderless or fullscreen");
  r.whole("video.width", s.width, 320, 16384);
  r.whole("video.height", s.height, 200, 16384);
  r.number("video.resolutionScale", s.resolutionScale, kResolutionScaleRange);
  r.flag("video.vsync", s.vsync);
  r.whole("video.quality", s.quality, 0, kQualityLevels - 1);
  r.number("audio.master", s.masterVolume, kVolumeRange);
  r.number("audio.music", s.musicVolume, kVolumeRange);
  r.number("audio.effects", s.effectsVolume, kVolumeRange);
  r.flag("access.subtitles", s.subtitles);
  r.flag("access.reducedMotion", s.reducedMotion);

  for (std::size_t i = 0; i < kActionCount; ++i) {
    const auto action = static_cast<Action>(i);
    const std::string name = keyOf(action);
    // The string in name has to live through this call, because named takes a plain pointer to its
    // text.
    r.named(name.c_str(), s.keys[i], platform::keyFromName, platform::keyName, "a key name");
  }
  // Two actions on one key would leave one of them unreachable: the keys go back to the defaults.
  std::set<platform::Key> used(s.keys.begin(), s.keys.end());
  // The set drops duplicates, so a shared key makes it smaller than the number of actions.
  // Defaults count as well: a file that only binds Fire to E clashes with ZoomIn's default E, and
  // all keys are reset.
  if (used.size() != kActionCount) {
    log.warning("Settings: two actions share a key; every key is back to its default");
    s.keys = Settings::defaultKeys();
  }

  r.warnUnknown();
  return s;
}

// Ranges are not checked here; a value outside them is written as it is and refused by the next
// readSettings.
void writeSettings(const Settings& s, platform::PrefStore& store) {
  store.setString("aim.sensitivity", text(s.mouseSensitivity));
  store.setInt("aim.invertY", s.invertY ? 1 : 0);
  store.setString("aim.fieldOfView", text(s.fieldOfView));
  store.setString("gamepad.deadZone", text(s.stickDeadZone));
  store.setString("gamepad.curve", text(s.stickCurve));
  store.setString("video.windowMode", std::string(windowModeName(s.windowMode)));
  store.setInt("video.width", s.width);
  store.setInt("video.height", s.height);
  store.setString("video.resolutionScale", text(s.resolutionScale));
  store.setInt("video.vsync", s.vsync ? 1 : 0);
  store.setInt("video.quality", s.quality);
  store.setString("audio.master", text(s.masterVolume));
  store.setString("audio.music", text(s.musicVolume));
  store.setString("audio.effects", text(s.effectsVolume));
  store.setInt("access.subtitles", s.subtitles ? 1 : 0);
  store.setInt("access.reducedMotion", s.reducedMotion ? 1 : 0);
  for (std::size_t i = 0; i < kActionCount; ++i)
    store.setString(keyOf(static_cast<Action>(i)), std::string(platform::keyName(s.keys[i])));
}

}  // namespace sniper
