#include "menus/main_scene_qv38.h"

#include "platform/scene/registry.h"

namespace sniper {

platform::Ref<MainScene_QV38> MainScene_QV38::instance;
int MainScene_QV38::index = 0;
bool MainScene_QV38::levelNext = false;

void MainScene_QV38::onCreate() { instance = this; }

void registerMainSceneComponents(platform::Registry& reg) {
  reg.component<MainScene_QV38>("MainScene_QV38");
}

}  // namespace sniper
