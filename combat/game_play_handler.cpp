#include "combat/game_play_handler.h"

#include "platform/scene/registry.h"

namespace sniper {

platform::Ref<GamePlay_Handler> GamePlay_Handler::ms;
bool GamePlay_Handler::iszoomed = false;
bool GamePlay_Handler::Auto_Fire = false;

void GamePlay_Handler::onStart() {
  ms = this;
  iszoomed = false;
}

void registerGamePlayHandlerComponents(platform::Registry& reg) {
  reg.component<GamePlay_Handler>("GamePlay_Handler");
}

}  // namespace sniper
