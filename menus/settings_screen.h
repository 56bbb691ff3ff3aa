// The settings screen, one template shown from the main menu's settings and from the pause
// dialog: sliders, switches and a choice for the aim, video, audio and accessibility settings,
// and a row per action for its key. Every change goes to the settings in play at once (and so to
// the settings file, core/game_settings.h).
//
// Rows name the setting they show by its key in the settings file ("aim.sensitivity",
// "video.windowMode", ...). A slider row is read every frame; a switch row's button calls
// Toggle with the row's setting; a key row's button calls Listen with the action's name, and the
// next key or mouse button released is bound to it, or refused with a message when another
// action has it (Backspace gives up).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/settings.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class Registry;
class Slider;
class Text;
}  // namespace platform

namespace sniper {

struct SettingSlider {
  std::string Setting;
  platform::Ref<platform::Slider> Slider;
  platform::Ref<platform::Text> Value;  // the value as the player reads it
};

struct SettingSwitch {
  std::string Setting;
  platform::Ref<platform::Text> Value;  // "On", "Off", or the window mode's name
};

struct KeyRow {
  std::string Action;
  platform::Ref<platform::Text> Value;  // the key's name
};

class SettingsScreen final : public platform::Component {
 public:
  // The screen waiting for a key: the player controller leaves the keys alone meanwhile, so the
  // key being bound does not also act (Esc would resume the paused game).
  static bool listening();
  // Closes the screen that is open, if one is; returns whether one was (Esc in the pause dialog
  // closes the settings before it resumes the game).
  static bool closeOpen();

  std::vector<SettingSlider> Sliders;
  std::vector<SettingSwitch> Switches;
  std::vector<KeyRow> Keys;
  // Says what a key press did, or what is asked for.
  platform::Ref<platform::Text> Message;

  void Open();
  void Close();
  void Toggle(std::string setting);
  void Listen(std::string action);
  void DefaultKeys();

 protected:
  void onEnable() override;
  void onDisable() override;
  void onUpdate() override;

 private:
  void show();
  void readSliders();
  void bindReleasedKey();
  void say(std::string text);

  std::uint64_t shown_ = 0;    // GameSettings::revision() on screen
  std::vector<float> placed_;  // each slider's value as show() left it
  int listeningFor_ = -1;      // the action waiting for a key
  std::int64_t listenFrame_ = 0;
};

void registerSettingsScreenComponents(platform::Registry& reg);

}  // namespace sniper
