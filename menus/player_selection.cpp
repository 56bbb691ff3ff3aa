/*
 * Steps through character models one at a time, wrapping at both ends, and hides the select button
 * while the locked one is shown. Each step ends in applyLock, which weighs the shown index against
 * GlobalScripts::CurrLevelIndex. SelectBtton saves the index under "Selection", the key the main
 * menu reads too. It and Back switch panels through MainScene_QV38::instance, so a main menu
 * controller must be live.
 */
#include "menus/player_selection.h"

#include <string>

#include "core/global_scripts.h"
#include "core/pref_keys.h"
#include "menus/main_scene_qv38.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/registry.h"

namespace sniper {

namespace {

// Counted from zero, so this is the second entry of playerList.
constexpr int kLockedCharacter = 1;
// The locked character opens once the player reaches the level after this one.
constexpr int kLastLockedLevel = 4;

}  // namespace

// Starts on entry 0 whatever is saved; that entry is not the locked one, so applyLock is not
// needed yet.
void playerSelection::onStart() { playerList[0]->setActive(true); }

void playerSelection::applyLock() {
  // At level index 4 character 1 is still locked, at 5 it is open; other characters are not
  // affected.
  const bool locked =
      index == kLockedCharacter && GlobalScripts::CurrLevelIndex <= kLastLockedLevel;
  selectButton->setActive(!locked);
}

void playerSelection::ClickLeft() {
  engine().log().debug("left");
  playerList[static_cast<std::size_t>(index)]->setActive(false);
  index -= 1;
  // With two characters, stepping left from 0 gives -1 and then 1, the locked one.
  if (index < 0) index = static_cast<int>(playerList.size()) - 1;
  playerList[static_cast<std::size_t>(index)]->setActive(true);
  applyLock();
}

void playerSelection::ClickRight() {
  engine().log().debug("right");
  playerList[static_cast<std::size_t>(index)]->setActive(false);
  index += 1;
  if (index == static_cast<int>(playerList.size())) index = 0;
  playerList[static_cast<std::size_t>(index)]->setActive(true);
  applyLock();
}

void playerSelection::SelectBtton() {
  engine().prefs().setInt(prefkeys::Selection, index);
  MainScene_QV38& menu = *MainScene_QV38::instance;
  menu.MainMenuPanel->setActive(false);
  menu.LevelSelection->setActive(true);
}

void playerSelection::Back() {
  MainScene_QV38& menu = *MainScene_QV38::instance;
  menu.MainMenuPanel->setActive(true);
  menu.LevelSelection->setActive(false);
}

void registerPlayerSelectionComponents(platform::Registry& reg) {
  using P = playerSelection;
  reg.component<P>("playerSelection")
      .field("playerList", &P::playerList)
      .field("selectButton", &P::selectButton)
      .op("ClickLeft", &P::ClickLeft)
      .op("ClickRight", &P::ClickRight)
      .op("SelectBtton", &P::SelectBtton)
      .op("Back", &P::Back)
      .check([](const P& p, platform::CheckReport& r) {
        if (p.playerList.empty()) r.problem("playerList", "needs at least one character");
        for (std::size_t i = 0; i < p.playerList.size(); ++i)
          if (!p.playerList[i])
            r.problem("playerList", "entry " + std::to_string(i) + " is not set");
        if (!p.selectButton) r.problem("selectButton", "must be set");
      });
}

}  // namespace sniper
