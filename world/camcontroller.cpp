/*
 * At its start the component copies the global mission index and switches on the play button,
 * which it reaches through the object tagged UI and the gameplay manager on it.
 */
#include "world/camcontroller.h"

#include "core/game_manager_qv38.h"
#include "core/global_scripts.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/scene/registry.h"

namespace sniper {

void camcontroller::onStart() {
  currentLevel = GlobalScripts::CurrLevelIndex;
  platform::GameObject* ui = engine().findWithTag("UI");
  GameManager_QV38* manager = ui ? ui->getComponent<GameManager_QV38>() : nullptr;
  // One warning covers a missing tagged object, a missing manager and an unset button. The mission
  // index has been copied by then, so it is kept in each case.
  if (!manager || !manager->PlayButton) {
    engine().log().warning("camcontroller on '" + gameObject().name() +
                           "': no play button of a GameManager_QV38 on the object tagged UI");
    return;
  }
  manager->PlayButton->setActive(true);
}

void registerCamcontrollerComponents(platform::Registry& reg) {
  reg.component<camcontroller>("camcontroller")
      .field("currentLevel", &camcontroller::currentLevel)
      .field("Maincam", &camcontroller::Maincam)
      .field("introcam", &camcontroller::introcam)
      .field("campoint", &camcontroller::campoint)
      .field("camposition", &camcontroller::camposition)
      .field("num", &camcontroller::num);
}

}  // namespace sniper
