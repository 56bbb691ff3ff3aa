#include "menus/setting_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/game_settings.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/scene/registry.h"
#include "platform/ui/slider.h"

namespace sniper {

bool SettingPanel::issound = false;
bool SettingPanel::ismusic = false;

void SettingPanel::onEnable() {
  if (MySLider)
    MySLider->setValueWithoutNotify(
        static_cast<float>(engine().module<GameSettings>().current().quality));
}

void SettingPanel::QualityFun() {
  const int level = static_cast<int>(std::trunc(MySLider->value()));
  engine().log().debug(std::to_string(level));
  // Applied to the engine by the settings, in their range, and kept for the next run.
  engine().module<GameSettings>().change(
      [&](Settings& s) { s.quality = std::clamp(level, 0, kQualityLevels - 1); });
}

void SettingPanel::Soundfun() {
  auto& audio = engine().module<platform::Audio>();
  if (issound) {
    audio.resumeAll();
    issound = false;
  } else {
    issound = true;
    audio.pauseAll();
  }
}

// The music switch silences the music alone, for this run; its volume stays as set.
void SettingPanel::Musicfun() {
  ismusic = !ismusic;
  engine().module<platform::Audio>().setMusicMuted(ismusic);
}

void registerSettingPanelComponents(platform::Registry& reg) {
  using S = SettingPanel;
  reg.component<S>("SettingPanel")
      .field("MySLider", &S::MySLider)
      .op("QualityFun", &S::QualityFun)
      .op("Soundfun", &S::Soundfun)
      .op("Musicfun", &S::Musicfun)
      .check([](const S& s, platform::CheckReport& r) {
        if (!s.MySLider) r.problem("MySLider", "must be set");
      });
}

}  // namespace sniper
