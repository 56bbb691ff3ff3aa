// The settings panel of the menu: graphics quality from a slider (kept in the player's settings),
// a sound switch that pauses all audio, and a music switch that silences the music.
#pragma once

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class Registry;
class Slider;
}  // namespace platform

namespace sniper {

class SettingPanel final : public platform::Component {
 public:
  // True while the sound switch has paused all audio; false at launch.
  static bool issound;
  // True while the music switch has silenced the music; false at launch.
  static bool ismusic;

  platform::Ref<platform::Slider> MySLider;

  void QualityFun();
  void Soundfun();
  void Musicfun();

 protected:
  // The slider shows the quality in play each time the panel opens (the settings screen may
  // have changed it).
  void onEnable() override;
};

void registerSettingPanelComponents(platform::Registry& reg);

}  // namespace sniper
