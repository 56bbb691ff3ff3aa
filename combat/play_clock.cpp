/*
 * Answers whether the time scale, a kill camera or the sound may be touched right now. Nothing is
 * cached here: each call reads the managers, input, preferences or sound switch afresh. The skip
 * test builds on the dialog test, so an open dialog blocks skipping too.
 */
#include "combat/play_clock.h"

#include "core/game_dialogs_qv38.h"
#include "core/game_manager_qv38.h"
#include "core/pref_keys.h"
#include "menus/setting_panel.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/pref_store.h"

namespace sniper {

namespace {

// An unset panel, or one under an inactive parent, counts as closed.
bool shown(const platform::Ref<platform::GameObject>& panel) {
  return panel && panel->activeInHierarchy();
}

}  // namespace

bool timeScaleHeld() {
  if (GameManager_QV38::instance && GameManager_QV38::instance->State == GameStates::Paused)
    return true;
  const GameDialogs_QV38* d = GameDialogs_QV38::instance.get();
  return d && (shown(d->successPanel) || shown(d->failedPanel) || shown(d->pausedPanel) ||
               shown(d->RateUsPanel));
}

bool killCameraSkipPressed(platform::Engine& engine) {
  const platform::Input& in = engine.input();
  bool pressed = in.keyDown(platform::Key::Space) || in.keyDown(platform::Key::Return) ||
                 in.keyDown(platform::Key::MouseLeft) || in.keyDown(platform::Key::PadA);
  return pressed && !timeScaleHeld();
}

bool killCameraOff(platform::Engine& engine) {
  // Without a stored preference this reads 0, so the kill camera stays on.
  return engine.prefs().getInt(prefkeys::KillCameraOff, 0) == 1;
}

bool soundSwitchedOff() { return SettingPanel::issound; }

}  // namespace sniper
