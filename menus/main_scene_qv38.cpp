/*
 * Drives the main menu: button handlers switch panels by activating objects, and the carousel
 * steps a character index that Play or SelectBtton saves under "Selection". Two load paths lead on
 * from here. Continue and New Game reach a fixed build index through LoadTheScene, while OnOK runs
 * LoadScene, which loads the mission scene by name and holds its activation until the bar has
 * filled far enough. Each path has a failure branch that logs the error and takes the loading
 * panel down. Handlers use their panel references untested and rely on the scene check, except for
 * `loading`, which may be unset.
 */
#include "menus/main_scene_qv38.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/global_scripts.h"
#include "core/load_watch.h"
#include "core/pref_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/scenes.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/registry.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/custom_analytics.h"
#include "services/zorvane_ads.h"

namespace sniper {

platform::Ref<MainScene_QV38> MainScene_QV38::instance;
int MainScene_QV38::index = 0;
bool MainScene_QV38::levelNext = false;
// Stays true after the first onCreate of a run, so later menu loads keep the index held in memory
// instead of reading the preference again.
bool MainScene_QV38::indexRestored = false;

namespace {

constexpr const char* kMissionScene = "demo_bank_01_QV38";
// What Continue and New Game load.
constexpr int kContinueSceneIndex = 5;
// Fill added per frame: 180 frames from empty to 90 %, the bar's minimum display time.
constexpr float kBarStep = 0.005f;
// Compared with both the load's progress and the bar's fill. At 60 frames a second, the bar needs
// about 3 seconds to get here.
constexpr float kActivateAt = 0.9f;

// Sends a button label and the screen it was pressed on through the level-started event, so menu
// clicks arrive there too.
void report(const char* a, const char* b) { CustomAnalytics::logLevelStarted(a, b); }

// Rounds to whole percent: a fill of 0.25 gives "25%" inside the size tag. The bar moves half a
// percent a frame, so the number changes about every second frame.
std::string percentText(float fill) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%.0f", static_cast<double>(fill) * 100.0);
  return std::string("<size=35>") + digits + "%</size>";
}

}  // namespace

// Leaves `instance` alone. The zero index lasts only until the next onCreate, which reads the
// saved one again.
void MainScene_QV38::resetForTests() {
  indexRestored = false;
  index = 0;
  levelNext = false;
}

void MainScene_QV38::onCreate() {
  instance = this;
  platform::PrefStore& prefs = engine().prefs();
  // Read on every menu load, unlike the character index below, so the stored mission replaces
  // whatever the global held.
  GlobalScripts::CurrLevelIndex = prefs.getInt(prefkeys::CurrentMission, 0);
  // The carousel starts on the saved character once a run: Play writes "Selection" from it, so
  // starting at 0 would lose the saved choice of a player who never touches the carousel.
  if (!indexRestored) {
    indexRestored = true;
    // The max keeps an empty playerList from giving -1, which would be an invalid upper bound for
    // clamp. With three characters a saved 7 becomes 2.
    const int last = std::max(0, static_cast<int>(playerList.size()) - 1);
    index = std::clamp(prefs.getInt(prefkeys::Selection, 0), 0, last);
  }
}

void MainScene_QV38::onStart() {
  if (levelNext) {
    MainMenuPanel->setActive(false);
    LevelSelection->setActive(true);
    // The request counts once: cleared here, it lets the next menu load open on the main panel
    // again.
    levelNext = false;
  } else {
    MainMenuPanel->setActive(true);
  }
}

// A missing click sound never stops a button from working.
void MainScene_QV38::click() {
  // Found by name on each click, so renaming the object in the scene silences the buttons without
  // any error.
  platform::GameObject* sound = engine().find("ButtonClickSound");
  if (!sound) return;
  if (auto* source = sound->getComponent<platform::AudioSource>()) source->play();
}

// ---- Main panel -----------------------------------------------------------------------------

void MainScene_QV38::OnPlayButtonClicked() {
  // Must run while index still names the visible model; only the model is hidden here, not its
  // Specification panel.
  showCharacter(false);
  engine().prefs().setInt(prefkeys::Selection, index);
  MainMenuPanel->setActive(false);
  LevelSelection->setActive(true);
  click();
  report("Play ", "MainMenu");
}

void MainScene_QV38::OnBackToMain() {
  MainMenuPanel->setActive(true);
  LevelSelection->setActive(false);
  click();
  report("Back", "Main");
}

void MainScene_QV38::OnOkay() {
  MainMenuPanel->setActive(true);
  click();
}

void MainScene_QV38::ChangePlayer() {
  MainMenuPanel->setActive(false);
  click();
}

// The ad facade supplies the store and developer pages when the scene has one; the scene's own
// addresses stand in otherwise. Both open only through the platform's http/https opener.
void MainScene_QV38::OnRateButtonClicked() {
  if (ZorvaneAds* ads = ZorvaneAds::Instance()) ads->RateUs();
  else engine().app().openUrl(storeUrl);
  click();
  report("Rate ", "MainMenu");
}

void MainScene_QV38::OnMoreButtonClicked() {
  if (ZorvaneAds* ads = ZorvaneAds::Instance()) ads->MoreApps();
  else engine().app().openUrl(developerUrl);
  click();
  report("More ", "MainMenu");
}

void MainScene_QV38::OnExit() {
  MainMenuPanel->setActive(false);
  ExitPanel->setActive(true);
  click();
  report("Exit ", "MainMenu");
}

// Undoes OnExit: the dialog goes and the main panel returns.
void MainScene_QV38::OnClickNo() {
  click();
  ExitPanel->setActive(false);
  MainMenuPanel->setActive(true);
  report("Exit_No", "MainMenu");
}

void MainScene_QV38::OnClickYes() {
  click();
  engine().app().quit();
  report("Exit_Yes", "MainMenu");
}

// The main panel itself stays active behind the privacy sub-panel; only these buttons go, and
// OnClickCross brings the same set back.
void MainScene_QV38::setPrivacyButtons(bool shown) {
  for (const ObjectRef* button : {&RateBtn, &Morebtn, &PrivacyBtn, &ExitBtn, &Playbtn})
    (*button)->setActive(shown);
}

void MainScene_QV38::OnClickPrivacy() {
  click();
  PrivacySubPanel->setActive(true);
  setPrivacyButtons(false);
}

void MainScene_QV38::OnClickCross() {
  click();
  PrivacySubPanel->setActive(false);
  setPrivacyButtons(true);
}

// ---- Continue, New Game and the mission load --------------------------------------------------

void MainScene_QV38::OnClickContinue() {
  // The loading panel goes up at once, ahead of the invoked load. Unlike New Game, this leaves the
  // stored mission and CurrLevelIndex as they are.
  if (loading) loading->setActive(true);
  invoke("LoadTheScene", 10, [this] { LoadTheScene(); });
  click();
}

void MainScene_QV38::OnClickNewGame() {
  if (loading) loading->setActive(true);
  // The preference and the global are reset together. onCreate copies one to the other only when a
  // menu is created, so changing just one would leave them apart until then.
  engine().prefs().setInt(prefkeys::CurrentMission, 0);
  GlobalScripts::CurrLevelIndex = 0;
  click();
  invoke("LoadTheScene", 15, [this] { LoadTheScene(); });
}

// The same reset as New Game, without the load.
void MainScene_QV38::OnReset() {
  engine().prefs().setInt(prefkeys::CurrentMission, 0);
  GlobalScripts::CurrLevelIndex = 0;
  click();
}

// Also what Continue and New Game invoke; startScene is a second scene operation for the same
// load.
void MainScene_QV38::LoadTheScene() { loadContinueScene(); }

void MainScene_QV38::startScene() { loadContinueScene(); }

// When the scene cannot be loaded the loading panel goes and the menu is usable again.
void MainScene_QV38::loadContinueScene() {
  engine().scenes().load(kContinueSceneIndex);
  // The callback is the failure path. It only has to remove the loading panel, because neither
  // Continue nor New Game hides the main panel.
  startRoutine(restoreIfStillHere(engine().scenes(), [this] {
    engine().log().error("The menu stays: build index " + std::to_string(kContinueSceneIndex) +
                         " could not be loaded");
    if (loading) loading->setActive(false);
  }));
}

// Does what startScene does after a wait of 0.1 seconds. It is not registered as an operation, so
// a scene's click list cannot name it.
platform::Routine MainScene_QV38::GamePlay_Scene() {
  co_await platform::waitSeconds(0.1);
  loadContinueScene();
}

void MainScene_QV38::OnOK() {
  if (loading) loading->setActive(true);
  MainMenuPanel->setActive(false);
  LevelSelection->setActive(false);
  gunselectionpanel->setActive(false);
  click();
  // The panels are switched before the routine starts. If the load fails, abandonMissionLoad
  // brings back the level selection, not the weapon shop.
  startRoutine(LoadScene());
}

platform::Routine MainScene_QV38::LoadScene() {
  // Gives the loading panel a frame to appear before the load begins.
  co_await platform::nextFrame();
  std::shared_ptr<platform::AsyncLoad> op = engine().scenes().loadAsync(kMissionScene);
  // Without this the new scene could take over as soon as it is ready, cutting the bar short.
  op->allowSceneActivation = false;
  // Relies on the scene check for the Image on loadingBar. The reference is kept across the frames
  // of the loop, so that Image must outlive the load.
  auto& bar = *platform::Ref<platform::Image>(loadingBar->getComponent<platform::Image>());
  while (!op->isDone()) {
    // The bar counts frames and does not follow the load's progress. A load ready after 20 frames
    // still waits for the fill to reach 0.9, around frame 180; a slower one keeps the loop running
    // after the bar has passed that mark.
    bar.setFillAmount(bar.fillAmount() + kBarStep);
    loadingText->setText(percentText(bar.fillAmount()));
    if (op->progress() >= kActivateAt && bar.fillAmount() >= kActivateAt)
      op->allowSceneActivation = true;
    co_await platform::nextFrame();
  }
  // A load that succeeded has replaced this scene, routine and all.
  if (op->failed()) abandonMissionLoad();
}

// The player is back on the level selection, which asks for a new pick before Start.
void MainScene_QV38::abandonMissionLoad() {
  engine().log().error(std::string("The mission scene '") + kMissionScene +
                       "' could not be loaded; back to the level selection");
  auto& bar = *platform::Ref<platform::Image>(loadingBar->getComponent<platform::Image>());
  // Needed for a second try: LoadScene adds to the current fill and never empties it, so a
  // leftover 0.9 would end the minimum display time at once.
  bar.setFillAmount(0);
  loadingText->setText(percentText(0));
  if (loading) loading->setActive(false);
  LevelSelection->setActive(true);
}

// ---- Character carousel -----------------------------------------------------------------------

void MainScene_QV38::showCharacter(bool shown) {
  // The range test makes this a no-op for an empty playerList, where index is 0.
  if (index >= 0 && index < static_cast<int>(playerList.size()))
    playerList[static_cast<std::size_t>(index)]->setActive(shown);
}

// Hides the old model and its panel before moving, then shows the new pair, wrapping below zero:
// with three characters, 0 becomes -1 and then 2. Both lists share the index, and nothing is saved
// until Play or SelectBtton.
void MainScene_QV38::ClickLeft() {
  engine().log().debug("left");
  const int count = static_cast<int>(playerList.size());
  playerList[static_cast<std::size_t>(index)]->setActive(false);
  Specification[static_cast<std::size_t>(index)]->setActive(false);
  index -= 1;
  if (index < 0) index = count - 1;
  playerList[static_cast<std::size_t>(index)]->setActive(true);
  Specification[static_cast<std::size_t>(index)]->setActive(true);
}

void MainScene_QV38::ClickRight() {
  engine().log().debug("right");
  const int count = static_cast<int>(playerList.size());
  playerList[static_cast<std::size_t>(index)]->setActive(false);
  Specification[static_cast<std::size_t>(index)]->setActive(false);
  index += 1;
  // Testing for equality is enough because index moves by one: with three characters, 2 becomes 3
  // and then 0.
  if (index == count) index = 0;
  playerList[static_cast<std::size_t>(index)]->setActive(true);
  Specification[static_cast<std::size_t>(index)]->setActive(true);
}

// Reaches the panels through `instance`, the controller created last, and not through its own
// fields.
void MainScene_QV38::SelectBtton() {
  engine().prefs().setInt(prefkeys::Selection, index);
  instance->MainMenuPanel->setActive(false);
  instance->LevelSelection->setActive(true);
}

// Makes the same panel switch as OnBackToMain, but through `instance`, without the click sound and
// under another analytics label.
void MainScene_QV38::Back() {
  instance->MainMenuPanel->setActive(true);
  instance->LevelSelection->setActive(false);
  report("Back", "Level_Selection");
}

// Only logs; the panels of the weapon shop are switched from the button's click list.
void MainScene_QV38::BacktoLevel() { report("Back", "Gun_Selection"); }

// ---- Registration -----------------------------------------------------------------------------

void registerMainSceneComponents(platform::Registry& reg) {
  using M = MainScene_QV38;
  // These strings are the names a scene uses, odd spellings included, so renaming one here also
  // means changing the scenes.
  reg.component<M>("MainScene_QV38")
      .field("loadingText", &M::loadingText)
      .field("loadingBar", &M::loadingBar)
      .field("loading", &M::loading)
      .field("ExitPanel", &M::ExitPanel)
      .field("MainMenuPanel", &M::MainMenuPanel)
      .field("LevelSelection", &M::LevelSelection)
      .field("gunselectionpanel", &M::gunselectionpanel)
      .field("PrivacySubPanel", &M::PrivacySubPanel)
      .field("Playbtn", &M::Playbtn)
      .field("RateBtn", &M::RateBtn)
      .field("Morebtn", &M::Morebtn)
      .field("ExitBtn", &M::ExitBtn)
      .field("PrivacyBtn", &M::PrivacyBtn)
      .field("playerList", &M::playerList)
      .field("Specification", &M::Specification)
      .field("storeUrl", &M::storeUrl)
      .field("developerUrl", &M::developerUrl)
      .op("OnPlayButtonClicked", &M::OnPlayButtonClicked)
      .op("OnBackToMain", &M::OnBackToMain)
      .op("OnOkay", &M::OnOkay)
      .op("ChangePlayer", &M::ChangePlayer)
      .op("OnRateButtonClicked", &M::OnRateButtonClicked)
      .op("OnMoreButtonClicked", &M::OnMoreButtonClicked)
      .op("OnExit", &M::OnExit)
      .op("OnClickNo", &M::OnClickNo)
      .op("OnClickYes", &M::OnClickYes)
      .op("OnClickPrivacy", &M::OnClickPrivacy)
      .op("OnClickCross", &M::OnClickCross)
      .op("OnClickContinue", &M::OnClickContinue)
      .op("OnClickNewGame", &M::OnClickNewGame)
      .op("OnReset", &M::OnReset)
      .op("OnOK", &M::OnOK)
      .op("LoadTheScene", &M::LoadTheScene)
      .op("startScene", &M::startScene)
      .op("ClickLeft", &M::ClickLeft)
      .op("ClickRight", &M::ClickRight)
      .op("SelectBtton", &M::SelectBtton)
      .op("Back", &M::Back)
      .op("BacktoLevel", &M::BacktoLevel)
      .check([](const M& m, platform::CheckReport& r) {
        // `loading` is left out because each use tests it first.
        const std::pair<const char*, const M::ObjectRef*> required[] = {
            {"loadingBar", &m.loadingBar},
            {"ExitPanel", &m.ExitPanel},
            {"MainMenuPanel", &m.MainMenuPanel},
            {"LevelSelection", &m.LevelSelection},
            {"gunselectionpanel", &m.gunselectionpanel},
            {"PrivacySubPanel", &m.PrivacySubPanel},
            {"Playbtn", &m.Playbtn},
            {"RateBtn", &m.RateBtn},
            {"Morebtn", &m.Morebtn},
            {"ExitBtn", &m.ExitBtn},
            {"PrivacyBtn", &m.PrivacyBtn}};
        for (const auto& [name, ref] : required)
          if (!*ref) r.problem(name, "must be set");
        if (!m.loadingText) r.problem("loadingText", "must be set");
        // An unset loadingBar is already reported above; testing it first avoids following an
        // empty reference.
        if (m.loadingBar && !m.loadingBar->getComponent<platform::Image>())
          r.problem("loadingBar", "needs an Image whose fill shows the load");
        if (m.playerList.empty()) r.problem("playerList", "needs at least one character");
        // The carousel uses one index for both lists, so three characters with two panels would
        // overrun at index 2. Extra panels do no harm, as they are not reached.
        if (m.Specification.size() < m.playerList.size())
          r.problem("Specification", "needs one panel per entry of playerList");
        const std::pair<const char*, const std::vector<M::ObjectRef>*> lists[] = {
            {"playerList", &m.playerList}, {"Specification", &m.Specification}};
        // The carousel uses each entry untested when it gets there, so a gap is reported with its
        // position.
        for (const auto& [name, list] : lists)
          for (std::size_t i = 0; i < list->size(); ++i)
            if (!(*list)[i]) r.problem(name, "entry " + std::to_string(i) + " is not set");
      });
}

}  // namespace sniper
