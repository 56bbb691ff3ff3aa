// The main menu controller: its panels (main menu, level selection, weapon shop, exit, privacy,
// loading), the character carousel and the load of the mission scene behind a progress bar.
// Its statics carry the menu's state across scene loads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class AsyncLoad;
class GameObject;
class Registry;
class Text;
}  // namespace platform

namespace sniper {

class MainScene_QV38 final : public platform::Component {
 public:
  using ObjectRef = platform::Ref<platform::GameObject>;

  // The live main menu controller, set when it is created; empty once its scene is gone.
  static platform::Ref<MainScene_QV38> instance;
  // The character shown in the carousel; taken from "Selection" on the run's first menu load.
  static int index;
  // Open the menu on the level selection instead of the main panel (set by Next after a win).
  static bool levelNext;

  platform::Ref<platform::Text> loadingText;
  // An object with a filled Image; its fill grows while the mission scene loads.
  ObjectRef loadingBar;
  // May be unset.
  ObjectRef loading;
  ObjectRef ExitPanel, MainMenuPanel, LevelSelection, gunselectionpanel, PrivacySubPanel;
  // The main menu buttons that hide while the privacy sub-panel is open.
  ObjectRef Playbtn, RateBtn, Morebtn, ExitBtn, PrivacyBtn;
  std::vector<ObjectRef> playerList;
  std::vector<ObjectRef> Specification;
  // The game's store page and the maker's developer page.
  std::string storeUrl, developerUrl;

  void OnPlayButtonClicked();
  void OnBackToMain();
  void OnOkay();
  void ChangePlayer();
  void OnRateButtonClicked();
  void OnMoreButtonClicked();
  void OnExit();
  void OnClickNo();
  void OnClickYes();
  void OnClickPrivacy();
  void OnClickCross();
  void OnClickContinue();
  void OnClickNewGame();
  void OnReset();
  void OnOK();
  void LoadTheScene();
  void startScene();
  platform::Routine GamePlay_Scene();
  platform::Routine LoadScene();

  void ClickLeft();
  void ClickRight();
  void SelectBtton();
  void Back();
  void BacktoLevel();

  // Forgets that the run has read "Selection", as a new run would (tests).
  static void resetForTests();

 protected:
  void onCreate() override;
  void onStart() override;

 private:
  void click();
  void showCharacter(bool shown);
  void setPrivacyButtons(bool shown);
  void loadContinueScene();
  void abandonMissionLoad();

  static bool indexRestored;
};

void registerMainSceneComponents(platform::Registry& reg);

}  // namespace sniper
