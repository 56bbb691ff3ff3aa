/*
 * Connects rows of sliders, switches and keys to the settings in play through tables that map a
 * setting's name to a member of Settings. Each update first takes in moved sliders, then a key
 * released for a waiting action, and last redraws if the settings revision differs from the one on
 * screen. Changes go through GameSettings, and show() reads them back, so the rows follow changes
 * made elsewhere too. Two file-level references let the static functions find the screen that
 * listens or is open.
 */
#include "menus/settings_screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

#include "core/game_settings.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/scene/registry.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace sniper {

namespace {

enum class Shown { Plain, Degrees, Percent };

// The member pointer lets one table serve reading, formatting and writing, so a new float setting
// needs only a new entry in kNumbers.
struct NumberSetting {
  std::string_view key;
  float Settings::*field;
  Range range;
  Shown shown;
};

constexpr std::array<NumberSetting, 8> kNumbers = {{
    {"aim.sensitivity", &Settings::mouseSensitivity, kSensitivityRange, Shown::Plain},
    {"aim.fieldOfView", &Settings::fieldOfView, kFieldOfViewRange, Shown::Degrees},
    {"gamepad.deadZone", &Settings::stickDeadZone, kDeadZoneRange, Shown::Percent},
    {"gamepad.curve", &Settings::stickCurve, kCurveRange, Shown::Plain},
    {"video.resolutionScale", &Settings::resolutionScale, kResolutionScaleRange, Shown::Percent},
    {"audio.master", &Settings::masterVolume, kVolumeRange, Shown::Percent},
    {"audio.music", &Settings::musicVolume, kVolumeRange, Shown::Percent},
    {"audio.effects", &Settings::effectsVolume, kVolumeRange, Shown::Percent},
}};
// Quality is a whole number with named levels, so it stays out of kNumbers and is handled apart
// wherever a slider row is read, shown or checked.
constexpr std::string_view kQuality = "video.quality";
// Indexed by the quality level, so the order of the names matters and valueShown() needs a level
// from 0 to kQualityLevels - 1.
constexpr std::array<std::string_view, kQualityLevels> kQualityNames = {
    "Lowest", "Low", "Medium", "High", "Higher", "Best"};

struct FlagSetting {
  std::string_view key;
  bool Settings::*field;
};

constexpr std::array<FlagSetting, 4> kFlags = {{
    {"aim.invertY", &Settings::invertY},
    {"video.vsync", &Settings::vsync},
    {"access.subtitles", &Settings::subtitles},
    {"access.reducedMotion", &Settings::reducedMotion},
}};
// The window mode has three values and cannot be a flag; Toggle() and show() test for this key
// before they search kFlags.
constexpr std::string_view kWindowMode = "video.windowMode";

const NumberSetting* findNumber(std::string_view key) {
  for (const NumberSetting& n : kNumbers)
    if (n.key == key) return &n;
  return nullptr;
}

const FlagSetting* findFlag(std::string_view key) {
  for (const FlagSetting& f : kFlags)
    if (f.key == key) return &f;
  return nullptr;
}

// Rounds for display only: 1.5 reads "1.50" as Plain, 90 reads "90°" as Degrees, and 0.25 reads
// "25%" as Percent, since percentages are stored as fractions.
std::string shown(float v, Shown how) {
  char buf[32];
  switch (how) {
    case Shown::Plain: std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v)); break;
    case Shown::Degrees: std::snprintf(buf, sizeof buf, "%.0f°", static_cast<double>(v)); break;
    case Shown::Percent:
      std::snprintf(buf, sizeof buf, "%.0f%%", static_cast<double>(v) * 100.0);
      break;
  }
  return buf;
}

std::string windowModeShown(WindowMode m) {
  switch (m) {
    case WindowMode::Windowed: return "Windowed";
    case WindowMode::Borderless: return "Borderless";
    case WindowMode::Fullscreen: return "Fullscreen";
  }
  // Reached only by a value that is none of the enumerators.
  return "Windowed";
}

// Steps through the modes in a ring, so pressing the switch three times returns to the first mode.
WindowMode nextWindowMode(WindowMode m) {
  switch (m) {
    case WindowMode::Windowed: return WindowMode::Borderless;
    case WindowMode::Borderless: return WindowMode::Fullscreen;
    case WindowMode::Fullscreen: return WindowMode::Windowed;
  }
  return WindowMode::Windowed;
}

// The value a slider row puts on its slider, and what the player reads beside it.
float sliderValue(const Settings& s, std::string_view key) {
  if (key == kQuality) return static_cast<float>(s.quality);
  const NumberSetting* n = findNumber(key);
  return n ? s.*(n->field) : 0.0f;
}

std::string valueShown(const Settings& s, std::string_view key) {
  if (key == kQuality) return std::string(kQualityNames[static_cast<std::size_t>(s.quality)]);
  const NumberSetting* n = findNumber(key);
  return n ? shown(s.*(n->field), n->shown) : std::string();
}

// A key as the player reads it on a key row.
std::string keyShown(platform::Key key) {
  switch (key) {
    case platform::Key::MouseLeft: return "Left mouse button";
    case platform::Key::MouseRight: return "Right mouse button";
    case platform::Key::MouseMiddle: return "Middle mouse button";
    case platform::Key::LeftShift: return "Left Shift";
    case platform::Key::LeftControl: return "Left Ctrl";
    case platform::Key::LeftAlt: return "Left Alt";
    case platform::Key::Escape: return "Esc";
    default: break;
  }
  const std::string_view name = platform::keyName(key);
  // "Num4" is the 4 above the letters.
  if (name.size() == 4 && name.rfind("Num", 0) == 0) return std::string(name.substr(3));
  return std::string(name);
}

// The screen that last began to wait for a key. It is not cleared when the wait ends, which is why
// listening() also looks at listeningFor_.
platform::Ref<SettingsScreen> gListener;
// The screen enabled last. It stays set after closing, so closeOpen() has to ask whether that
// screen is still active.
platform::Ref<SettingsScreen> gOpen;

}  // namespace

bool SettingsScreen::listening() { return gListener && gListener->listeningFor_ >= 0; }

bool SettingsScreen::closeOpen() {
  SettingsScreen* open = gOpen.get();
  if (!open || !open->isActiveAndEnabled()) return false;
  open->Close();
  return true;
}

void SettingsScreen::Open() { gameObject().setActive(true); }

void SettingsScreen::Close() {
  listeningFor_ = -1;
  gameObject().setActive(false);
}

void SettingsScreen::onEnable() {
  gOpen = this;
  listeningFor_ = -1;
  say("");
  show();
}

// Also covers a screen that is disabled without Close(): a wait left behind would keep listening()
// true with no update running to end it.
void SettingsScreen::onDisable() { listeningFor_ = -1; }

void SettingsScreen::onUpdate() {
  // Has to come before show(), which puts the stored values back on the sliders and would wipe out
  // a move not yet read.
  readSliders();
  bindReleasedKey();
  if (engine().module<GameSettings>().revision() != shown_) show();
}

void SettingsScreen::show() {
  const GameSettings& gs = engine().module<GameSettings>();
  const Settings& s = gs.current();
  shown_ = gs.revision();
  // Runs parallel to Sliders by index; a row without a slider keeps 0 here and is skipped on
  // reading.
  placed_.assign(Sliders.size(), 0.0f);
  for (std::size_t i = 0; i < Sliders.size(); ++i) {
    const SettingSlider& row = Sliders[i];
    if (row.Slider) {
      row.Slider->setValue(sliderValue(s, row.Setting));
      // Read back rather than copied from the setting, because the slider may limit it. If a
      // slider ends at 2 and the setting is 3, this holds 2, and readSliders() sees no move.
      placed_[i] = row.Slider->value();
    }
    if (row.Value) row.Value->setText(valueShown(s, row.Setting));
  }
  for (const SettingSwitch& row : Switches) {
    if (!row.Value) continue;
    if (row.Setting == kWindowMode) row.Value->setText(windowModeShown(s.windowMode));
    else if (const FlagSetting* f = findFlag(row.Setting))
      row.Value->setText(s.*(f->field) ? "On" : "Off");
  }
  for (const KeyRow& row : Keys) {
    if (!row.Value) continue;
    const std::optional<Action> a = actionFromName(row.Action);
    if (!a) continue;
    // The row that waits for a key shows dots in place of its key name.
    row.Value->setText(static_cast<int>(*a) == listeningFor_ ? std::string("...")
                                                             : keyShown(s.key(*a)));
  }
}

// A slider that no longer shows the value placed on it has been moved by the player. (A value
// beyond the slider's ends, given on the command line, stays until the player moves it.)
void SettingsScreen::readSliders() {
  GameSettings& gs = engine().module<GameSettings>();
  // The second bound matters before the first show(), while placed_ is still empty.
  for (std::size_t i = 0; i < Sliders.size() && i < placed_.size(); ++i) {
    const SettingSlider& row = Sliders[i];
    if (!row.Slider) continue;
    const float v = row.Slider->value();
    // Exact comparison works because both numbers were read from the same slider.
    if (v == placed_[i]) continue;
    placed_[i] = v;
    if (row.Setting == kQuality) {
      gs.change([&](Settings& s) {
        // Rounds to the nearest level before limiting it: a slider at 2.6 gives level 3.
        s.quality = std::clamp(static_cast<int>(std::lround(v)), 0, kQualityLevels - 1);
      });
    } else if (const NumberSetting* n = findNumber(row.Setting)) {
      gs.change([&](Settings& s) { s.*(n->field) = std::clamp(v, n->range.min, n->range.max); });
    }
  }
}

void SettingsScreen::Toggle(std::string setting) {
  GameSettings& gs = engine().module<GameSettings>();
  if (setting == kWindowMode) {
    gs.change([](Settings& s) { s.windowMode = nextWindowMode(s.windowMode); });
  } else if (const FlagSetting* f = findFlag(setting)) {
    gs.change([f](Settings& s) { s.*(f->field) = !(s.*(f->field)); });
  } else {
    engine().log().warning("Settings screen: no switch for the setting '" + setting + "'");
  }
}

void SettingsScreen::Listen(std::string action) {
  // The click that ends a wait on a mouse button is the key itself, not a new request.
  if (listeningFor_ >= 0) return;
  // The name is checked before any state changes, so an unknown action leaves the screen not
  // waiting.
  const std::optional<Action> a = actionFromName(action);
  if (!a) {
    engine().log().warning("Settings screen: no action '" + action + "'");
    return;
  }
  listeningFor_ = static_cast<int>(*a);
  listenFrame_ = engine().time().frameCount;
  gListener = this;
  say("Press a key or a mouse button for " + action + " (Backspace gives up)");
  show();
}

// Keys count once released, so the release of the click that asked for the key is not taken
// for the answer (it comes in the same frame).
void SettingsScreen::bindReleasedKey() {
  // A wait begun in frame 100 accepts releases from frame 101 on.
  if (listeningFor_ < 0 || engine().time().frameCount <= listenFrame_) return;
  const platform::Input& in = engine().input();
  // Looks through the keys in enum order; if several are released in one frame, the first found is
  // the answer and the rest are ignored.
  for (std::size_t k = 0; k < static_cast<std::size_t>(platform::Key::Count); ++k) {
    const auto key = static_cast<platform::Key>(k);
    if (!in.keyUp(key)) continue;
    const auto action = static_cast<Action>(listeningFor_);
    // Ended before show() runs, so that the row displays a key again and not the dots. The action
    // was copied out just above for the same reason.
    listeningFor_ = -1;
    // Backspace is the way out of the wait, so it cannot be bound from this screen.
    if (key == platform::Key::Backspace) {
      say("");
    } else {
      std::string why;
      // On refusal, why carries the reason and the message adds that the action keeps its key.
      if (engine().module<GameSettings>().rebind(action, key, why))
        say(std::string(actionName(action)) + ": " + keyShown(key));
      else say(why + "; " + std::string(actionName(action)) + " keeps its key");
    }
    show();
    return;
  }
}

void SettingsScreen::DefaultKeys() {
  // Drops a wait in progress, so the next key released does not change the restored defaults.
  listeningFor_ = -1;
  engine().module<GameSettings>().change([](Settings& s) { s.keys = Settings::defaultKeys(); });
  say("Every action is back on its default key");
}

void SettingsScreen::say(std::string text) {
  // The message widget is optional: the check below does not ask for it.
  if (Message) Message->setText(std::move(text));
}

void registerSettingsScreenComponents(platform::Registry& reg) {
  reg.record<SettingSlider>("SettingSlider")
      .field("Setting", &SettingSlider::Setting)
      .field("Slider", &SettingSlider::Slider)
      .field("Value", &SettingSlider::Value);
  reg.record<SettingSwitch>("SettingSwitch")
      .field("Setting", &SettingSwitch::Setting)
      .field("Value", &SettingSwitch::Value);
  reg.record<KeyRow>("KeyRow").field("Action", &KeyRow::Action).field("Value", &KeyRow::Value);
  using S = SettingsScreen;
  reg.component<S>("SettingsScreen")
      .field("Sliders", &S::Sliders)
      .field("Switches", &S::Switches)
      .field("Keys", &S::Keys)
      .field("Message", &S::Message)
      .op("Open", &S::Open)
      .op("Close", &S::Close)
      .op("Toggle", &S::Toggle)
      .op("Listen", &S::Listen)
      .op("DefaultKeys", &S::DefaultKeys)
      .check([](const S& s, platform::CheckReport& r) {
        // Uses the same lookups as the running screen, so a misspelt name is reported here; at run
        // time its slider row would show 0 and ignore moves. A missing Value is allowed, since
        // show() skips it.
        for (const SettingSlider& row : s.Sliders) {
          if (row.Setting != kQuality && !findNumber(row.Setting))
            r.problem("Sliders", "no slider setting '" + row.Setting + "'");
          if (!row.Slider) r.problem("Sliders", "the row of '" + row.Setting + "' needs a Slider");
        }
        for (const SettingSwitch& row : s.Switches)
          if (row.Setting != kWindowMode && !findFlag(row.Setting))
            r.problem("Switches", "no switch setting '" + row.Setting + "'");
        for (const KeyRow& row : s.Keys)
          if (!actionFromName(row.Action)) r.problem("Keys", "no action '" + row.Action + "'");
      });
}

}  // namespace sniper
