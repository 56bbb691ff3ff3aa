/*
 * Each update asks playing() whether to hide the cursor, and hidden_ records that this component
 * did so. The cursor is shown again only when that flag is set, so one hidden by other code is
 * left alone.
 */
#include "world/mouse_lock.h"

#include "core/game_dialogs_qv38.h"
#include "core/game_manager_qv38.h"
#include "core/global_scripts.h"
#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/scene/registry.h"

namespace sniper {

namespace {

// An unset panel counts as closed, and so does one under an inactive parent.
bool shown(const platform::Ref<platform::GameObject>& panel) {
  const platform::GameObject* p = panel.get();
  return p && p->activeInHierarchy();
}

}  // namespace

bool MouseLock::playing() {
  const GameManager_QV38* manager = GameManager_QV38::instance.get();
  if (!manager || manager->State != GameStates::Start || !GlobalScripts::GameStarted) return false;
  if (const GameDialogs_QV38* d = GameDialogs_QV38::instance.get())
    if (shown(d->successPanel) || shown(d->failedPanel) || shown(d->pausedPanel) ||
        shown(d->RateUsPanel))
      return false;
  return true;
}

void MouseLock::onUpdate() {
  platform::Input& in = engine().input();
  if (playing()) {
    in.setCursorVisible(false);
    hidden_ = true;
  } else if (hidden_) {
    in.setCursorVisible(true);
    hidden_ = false;
  }
}

// Updates stop while the component is disabled, so a cursor it hid has to be given back here.
void MouseLock::onDisable() {
  if (!hidden_) return;
  engine().input().setCursorVisible(true);
  hidden_ = false;
}

void registerMouseLockComponents(platform::Registry& reg) { reg.component<MouseLock>("MouseLock"); }

}  // namespace sniper
