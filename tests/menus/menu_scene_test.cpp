// The shipped menu scene, loaded from its file: the menu's start (the mission and character it
// resumes with, the panel it opens on), the loading bar into the mission and what a failed load
// leaves, Continue and New Game, the level selection's locks and its damaged-store cases, the
// weapon shop's purchases and the locked character.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/product.h"
#include "core/global_scripts.h"
#include "menus/guns_selection.h"
#include "menus/level_selection.h"
#include "menus/main_scene_qv38.h"
#include "menus/menu_manager.h"
#include "menus/menus_registry.h"
#include "platform/anim/animator.h"
#include "platform/app/data_dirs.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/platform_components.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/custom_analytics.h"
#include "services/services_registry.h"
#include "support/engine_options.h"
#include "support/temp_folder.h"

namespace sniper {
namespace {

// Drives the menu scene through an engine that the tests step by hand, one sixtieth of a second a
// frame, and reads the results from the object tree, the preference store, the log and the active
// scene. The fixture registers six scenes in build order with the menu at index 1; the others are
// one-object substitutes, two of which a test can make fail. A test usually writes stored values,
// calls openMenu, shows a panel and clicks its buttons by path. The mission, the carousel and the
// weapon picks live in statics, which newRun resets to imitate a new launch. The last test builds
// its own engine and a small menu by hand.
constexpr double kFrame = 1.0 / 60.0;
const std::string kLevels = "Canvas/LevelSelection/";
const std::string kShop = "Canvas/GunSelection/";

// The registry is built on the first call and never freed, so the reference stays valid for the
// whole test program and all fixtures share it. A component type must be registered by one of the
// three calls before the scene file can name it.
const platform::Registry& menuRegistry() {
  static platform::Registry* reg = [] {
    auto* r = new platform::Registry;
    platform::registerPlatformComponents(*r);
    registerMenusComponents(*r);
    registerServicesComponents(*r);
    return r;
  }();
  return *reg;
}

class MenuSceneTest : public ::testing::Test {
 protected:
  // The statics are reset before any scene loads, since an earlier test in the same process may
  // have changed them. Log capture also starts first, so messages from loading can be checked.
  MenuSceneTest() : engine(testsupport::optionsFor(data.path())) {
    newRun();
    engine.log().startCapture();
    // Makes a scene builder that reads its flag through a pointer when the scene loads, not when
    // it is registered. Setting missionBroken later in a test therefore still makes the next load
    // fail.
    auto stand_in = [](bool* broken, const char* name) {
      return [broken, name](platform::Engine& e, std::string& error) {
        if (*broken) {
          error = "it is broken";
          return false;
        }
        e.createObject(name);
        return true;
      };
    };
    // The order of these calls gives the build indices: openMenu needs the menu at 1, and Continue
    // and New Game need the last scene at 5. "three" and "four" fill the places between.
    engine.scenes().add("start", stand_in(&never, "Start"));
    engine.scenes().add(
        "MainScene_QV38",
        platform::sceneFileBuilder(menuRegistry(), platform::resolveAssetsDir(sniper::kProduct) /
                                                       "scenes" / "MainScene_QV38.scene.json"));
    engine.scenes().add("demo_bank_01_QV38", stand_in(&missionBroken, "Mission"));
    engine.scenes().add("three", stand_in(&never, "Three"));
    engine.scenes().add("four", stand_in(&never, "Four"));
    engine.scenes().add("continue", stand_in(&continueBroken, "Continue"));
  }
  // Resets the statics again so that a test's mission or weapon pick does not reach another suite
  // in the same process.
  ~MenuSceneTest() override { newRun(); }

  // Resets only what lives in statics. The engine and its preference store are kept, so a loop can
  // start a new run and still find the values it stored, and must itself overwrite keys left by an
  // earlier round.
  static void newRun() {
    GlobalScripts::CurrLevelIndex = 0;
    MainScene_QV38::resetForTests();
    Guns_Selection::p_no = Guns_Selection::g_no = Guns_Selection::r_no = 0;
    CustomAnalytics::resetForTests();
  }

  // Loads the menu at once, then steps one frame so that first-frame work is done before a test
  // looks. A failed ASSERT here leaves only this helper; the calling test goes on.
  void openMenu() {
    ASSERT_TRUE(engine.scenes().loadNow(1)) << engine.scenes().lastError();
    step();
  }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.step(kFrame);
  }
  // Converts seconds to whole frames. The added 0.5 rounds to the nearest, so 14.9 gives 894 even
  // if the product lands a hair below it.
  void run(double seconds) { step(static_cast<int>(seconds * 60 + 0.5)); }

  // Inactive objects too, from the root named by the path's first part.
  platform::GameObject& obj(const std::string& path) {
    // Without a slash, find gives npos and substr returns the whole path, which makes the sizes
    // equal below and returns the root itself.
    const std::string root = path.substr(0, path.find('/'));
    for (platform::GameObject* r : engine.roots()) {
      if (r->name() != root) continue;
      if (root.size() == path.size()) return *r;
      // "Canvas/Loading/Bar" searches the root "Canvas" for "Loading/Bar"; the + 1 skips the
      // slash. If this root has no such child, the loop tries the next root of the same name.
      if (platform::Transform* t = r->transform().find(path.substr(root.size() + 1)))
        return t->gameObject();
    }
    throw std::runtime_error("no object " + path);
  }
  // Depends on the parents too: a child of a hidden panel counts as not shown. Where the panel may
  // be hidden, the tests read activeSelf instead.
  bool shown(const std::string& path) { return obj(path).activeInHierarchy(); }
  template <class T>
  T& get(const std::string& path) {
    T* c = obj(path).getComponent<T>();
    if (!c) throw std::runtime_error("nothing of that type on " + path);
    return *c;
  }
  // Goes through the scene's own button, so the wiring is tested along with the handler. Direct
  // calls such as menu().OnOK() leave the button out.
  void call(const std::string& path) { get<platform::Button>(path).click(); }
  std::string text(const std::string& path) { return get<platform::Text>(path).text(); }
  // Call it only after openMenu, since the instance comes from the loaded scene and is used
  // without a check.
  MainScene_QV38& menu() { return *MainScene_QV38::instance; }
  LevelSelection& levels() { return get<LevelSelection>("Canvas/LevelSelection"); }
  Guns_Selection& shop() { return get<Guns_Selection>("Canvas/GunSelection"); }
  platform::PrefStore& prefs() { return engine.prefs(); }
  // Takes a level index from 0, while the object names count from 1. Chapters hold indices 0 to 3,
  // 4 to 6 and 7 to 9, so level(8) is "Chapter 3 Levels/Level 9".
  std::string level(int i) {
    const int chapter = i < 4 ? 1 : i < 7 ? 2 : 3;
    return kLevels + "Chapter " + std::to_string(chapter) + " Levels/Level " +
           std::to_string(i + 1);
  }
  bool open(int i) { return get<platform::Button>(level(i)).interactable(); }
  bool animated(int i) { return get<platform::Animator>(level(i)).enabled(); }
  // Switches the panels directly and steps no frame, so a test that needs the selection's
  // first-frame work must step afterwards.
  void showLevels() {
    obj("Canvas/MainMenuPanel").setActive(false);
    obj("Canvas/LevelSelection").setActive(true);
  }
  // Steps one frame after the switch, so the shop has drawn its state on return. Picks that it
  // should start with must be set before this call.
  void showShop() {
    obj("Canvas/MainMenuPanel").setActive(false);
    obj("Canvas/GunSelection").setActive(true);
    step();
  }

  // The folder must stay above the engine: members are built in this order and the engine's
  // options use data.path(). On the way out the engine is destroyed first, while its folder still
  // exists.
  testsupport::TempFolder data{"sniper-menu"};
  platform::Engine engine;
  // The substitute scenes hold pointers to these flags. "never" stays false and serves the scenes
  // that should load every time.
  bool never = false, missionBroken = false, continueBroken = false;
};

// ---- The menu's start
// -----------------------------------------------------------------------------

TEST_F(MenuSceneTest, AFirstLaunchOpensTheMainPanelOnMissionZero) {
  // A value left in the static must not win: with no mission stored, opening the menu has to
  // replace this 7 with 0.
  GlobalScripts::CurrLevelIndex = 7;
  openMenu();
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
  EXPECT_TRUE(shown("Canvas/MainMenuPanel"));
  EXPECT_FALSE(shown("Canvas/LevelSelection"));
  EXPECT_EQ(MainScene_QV38::index, 0);
}

TEST_F(MenuSceneTest, TheSavedCharacterIsTakenOnceARunAndPlayKeepsIt) {
  // Two characters: a stored choice beyond them (a damaged store) is held to the last one.
  const std::pair<int, int> cases[] = {{1, 1}, {7, 1}, {-3, 0}, {INT_MIN, 0}};
  for (auto [stored, expected] : cases) {
    SCOPED_TRACE(stored);
    // Makes each case the first menu load of a run. Without it the character taken in the first
    // case would be kept for the rest.
    newRun();
    prefs().setInt("Selection", stored);
    prefs().setInt("CurrentMission", 4);
    openMenu();
    EXPECT_EQ(MainScene_QV38::index, expected);
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 4);
    menu().OnPlayButtonClicked();
    // The default of -1 tells a missing key from a stored 0. Play writes back the held value, so a
    // stored 7 becomes 1 and -3 becomes 0.
    EXPECT_EQ(prefs().getInt("Selection", -1), expected) << "Play lost the saved character";
  }
  // Later menu loads of the run keep the carousel where the player left it.
  MainScene_QV38::index = 0;
  // No newRun comes before this load, so the stored 1 must be ignored and the 0 set by hand must
  // stay.
  prefs().setInt("Selection", 1);
  openMenu();
  EXPECT_EQ(MainScene_QV38::index, 0);
}

TEST_F(MenuSceneTest, NextOpensTheLevelSelectionOnceThenTheMainPanelAgain) {
  // The flag is static and so survives the scene change. The first load uses and clears it, and
  // the second load, with nothing else changed, opens the main panel.
  MainScene_QV38::levelNext = true;
  openMenu();
  EXPECT_TRUE(shown("Canvas/LevelSelection"));
  EXPECT_FALSE(shown("Canvas/MainMenuPanel"));
  EXPECT_FALSE(MainScene_QV38::levelNext);
  openMenu();
  EXPECT_TRUE(shown("Canvas/MainMenuPanel"));
}

// ---- Into the mission
// -----------------------------------------------------------------------------

TEST_F(MenuSceneTest, TheBarFillsForAtLeast180FramesBeforeTheMissionReplacesTheMenu) {
  openMenu();
  showLevels();
  levels().SelectLevel(0);
  levels().Start_Game();
  EXPECT_TRUE(shown("Canvas/Loading"));
  EXPECT_FALSE(shown("Canvas/LevelSelection"));
  int frames = 0;
  std::string lastText;
  // The limit of 400 frames ends the loop if the load never completes; the scene name check below
  // then fails instead of the test hanging.
  while (engine.scenes().activeName() == "MainScene_QV38" && frames < 400) {
    // The text is read before the step because that step may replace the scene, and the label with
    // it. lastText thus ends as what the menu showed on its last frame.
    lastText = text("Canvas/Loading/Percent");
    step();
    ++frames;
  }
  EXPECT_EQ(engine.scenes().activeName(), "demo_bank_01_QV38");
  EXPECT_GE(frames, 180);
  EXPECT_LE(frames, 190) << "the bar waits for the load, not longer";
  EXPECT_EQ(lastText, "<size=35>90%</size>");
}

TEST_F(MenuSceneTest, TheBarTextStaysWithinAHundredPercent) {
  openMenu();
  // With the bar nearly full from the start, further growth would soon pass 100% unless the text
  // is held.
  get<platform::Image>("Canvas/Loading/Bar").setFillAmount(0.99f);
  menu().OnOK();
  for (int i = 0; i < 3; ++i) {
    step();
    EXPECT_EQ(text("Canvas/Loading/Percent"), "<size=35>100%</size>");
  }
}

TEST_F(MenuSceneTest, AMissionThatFailsToLoadBringsTheLevelSelectionBack) {
  missionBroken = true;
  openMenu();
  showLevels();
  levels().SelectLevel(2);
  levels().Start_Game();
  // 4 s is 240 frames, more than the 180 the bar needs at least, so the failed load has been
  // handled by now.
  run(4);
  EXPECT_EQ(engine.scenes().activeName(), "MainScene_QV38");
  EXPECT_FALSE(shown("Canvas/Loading"));
  EXPECT_TRUE(shown("Canvas/LevelSelection"));
  EXPECT_FALSE(get<platform::Button>(kLevels + "Next").interactable()) << "a new pick is asked";
  EXPECT_TRUE(engine.log().capturedContains("could not be loaded; back to the level selection"));
  // A second try after the scene is mended goes through.
  missionBroken = false;
  // The level must be picked again, since the failure left Next disabled.
  levels().SelectLevel(2);
  levels().Start_Game();
  run(4);
  EXPECT_EQ(engine.scenes().activeName(), "demo_bank_01_QV38");
}

TEST_F(MenuSceneTest, ContinueAndNewGameLoadIndexFiveAndAFailureGivesTheMenuBack) {
  prefs().setInt("CurrentMission", 6);
  prefs().setInt("Unlocked", 6);
  prefs().setInt("cashin", 900);
  openMenu();
  // New Game resets the mission in both the store and the static, but leaves the unlocked levels
  // and the cash alone.
  menu().OnClickNewGame();
  EXPECT_EQ(prefs().getInt("CurrentMission", -1), 0);
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
  EXPECT_EQ(prefs().getInt("Unlocked", -1), 6);
  EXPECT_EQ(prefs().getInt("cashin", -1), 900);
  EXPECT_TRUE(shown("Canvas/Loading"));
  // These 894 frames fall just short of a 15 s wait. The 12 frames stepped next bring the total to
  // 906, past the 900 that make 15 s.
  run(14.9);
  EXPECT_EQ(engine.scenes().activeName(), "MainScene_QV38");
  run(0.2);
  EXPECT_EQ(engine.scenes().activeIndex(), 5);

  continueBroken = true;
  openMenu();
  menu().OnClickContinue();
  // 612 frames are enough for Continue's load to be tried and to fail, a shorter wait than New
  // Game's.
  run(10.2);
  EXPECT_EQ(engine.scenes().activeName(), "MainScene_QV38");
  EXPECT_FALSE(shown("Canvas/Loading")) << "the player is stranded on the loading panel";
  EXPECT_TRUE(shown("Canvas/MainMenuPanel"));
}

TEST_F(MenuSceneTest, RateAndMoreOpenTheAdFacadesPagesThroughTheSafeOpener) {
  openMenu();
  call("Canvas/MainMenuPanel/Rate");
  call("Canvas/MainMenuPanel/More");
  const std::vector<std::string>& opened = engine.app().recordedUrls();
  ASSERT_EQ(opened.size(), 2u);
  // rfind from position 0 can match only at the start of the string, so a result of 0 means that
  // the address has this prefix.
  for (const std::string& url : opened) EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
  EXPECT_NE(opened[0], opened[1]);
  EXPECT_TRUE(engine.log().capturedContains("ZorvaneAds.RateUs"));
  EXPECT_TRUE(engine.log().capturedContains("ZorvaneAds.MoreApps"));
}

// ---- Level selection
// ------------------------------------------------------------------------------

TEST_F(MenuSceneTest, TheStoredProgressOpensLevelsUpToItAndADamagedValueIsMended) {
  // stored says whether the key is written at all, unlocked is the value written and kept is the
  // value that must be in force after the menu has read it.
  struct Case {
    bool stored;
    int unlocked, kept;
  };
  // The case without a stored value must come first, because the store lasts through the loop. The
  // ten levels have indices 0 to 9, so 10 and 500 are held to 9, and negative values to 0.
  const Case cases[] = {{false, 0, 0},  {true, 4, 4},  {true, 9, 9},      {true, 10, 9},
                        {true, 500, 9}, {true, -1, 0}, {true, INT_MIN, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unlocked);
    if (c.stored) prefs().setInt("Unlocked", c.unlocked);
    openMenu();
    showLevels();
    step();
    EXPECT_EQ(levels().unlockedLevels(), c.kept);
    if (c.stored) {
      EXPECT_EQ(prefs().getInt("Unlocked", -1), c.kept);
    }
    // With kept at 4, levels 0 to 4 take clicks, 5 to 9 show their lock, and level 4 alone is
    // animated as the newest. The lock's own flag is read because its chapter may be hidden.
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(open(i), i <= c.kept) << "level " << i;
      EXPECT_EQ(obj(level(i) + "/Locked").activeSelf(), i > c.kept) << "level " << i;
      EXPECT_EQ(animated(i), i == c.kept) << "level " << i;
    }
  }
}

TEST_F(MenuSceneTest, ChaptersOpenAsTheirThresholdsArePassed) {
  // Chapter thresholds 3, 6, 9: a chapter opens once the newest open level is beyond the one
  // before it.
  const std::pair<int, int> cases[] = {{0, 0}, {3, 0}, {4, 1}, {6, 1}, {7, 2}, {9, 2}};
  for (auto [unlocked, lastOpen] : cases) {
    SCOPED_TRACE(unlocked);
    prefs().setInt("Unlocked", unlocked);
    openMenu();
    showLevels();
    step();
    // lastOpen counts chapters from 0 and the object names from 1. With 4 unlocked it is 1, so
    // Chapters 1 and 2 are open and only Chapter 3 shows its lock.
    for (int c = 0; c < 3; ++c) {
      const std::string chapter = kLevels + "Chapter " + std::to_string(c + 1);
      EXPECT_EQ(get<platform::Button>(chapter).interactable(), c <= lastOpen) << c;
      EXPECT_EQ(shown(chapter + "/Lock"), c > lastOpen) << c;
    }
  }
}

TEST_F(MenuSceneTest, APickStopsTheGlowAndLeavingClearsEveryMark) {
  prefs().setInt("Unlocked", 9);
  openMenu();
  showLevels();
  step();
  // Brings up the third chapter, which holds level index 8. Its mark could not count as shown
  // while the chapter was hidden.
  levels().SelectMission(2);
  call(level(8));
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, 8);
  EXPECT_TRUE(shown(level(8) + "/Mark"));
  // Level index 9 is the newest open one and was animated until the pick of 8 stopped it.
  EXPECT_FALSE(animated(9));
  EXPECT_TRUE(get<platform::Button>(kLevels + "Next").interactable());
  step();
  EXPECT_FALSE(shown(level(9) + "/Glow"));
  call(kLevels + "Next");
  EXPECT_TRUE(shown("Canvas/GunSelection"));
  // The whole level selection is hidden by now, so shown() would be false for any mark. Only the
  // mark's own flag proves that it was cleared.
  EXPECT_FALSE(obj(level(8) + "/Mark").activeSelf()) << "a mark beyond the first four stayed";
  EXPECT_TRUE(animated(9));
  EXPECT_FALSE(get<platform::Button>(kLevels + "Next").interactable());
}

// ---- Weapon shop
// ----------------------------------------------------------------------------------

TEST_F(MenuSceneTest, APurchaseNeedsTheFullPriceAndChargesItOnce) {
  // left is the cash expected after the purchase; when it equals cash, the purchase must have been
  // refused.
  struct Case {
    const char* tab;
    const char* key;
    int weapon, cash, left;
    const char* price;
  };
  // The amounts sit at the edge of each price: 5000 buys the pistol and leaves 0, 4999 buys
  // nothing, and 20001 leaves 1, which shows that exactly the price is charged.
  const Case cases[] = {
      {"Pistols", "Pistol1", 1, 5000, 0, "$5,000"},
      {"Pistols", "Pistol1", 1, 4999, 4999, "$5,000"},
      {"Guns", "Gun2", 2, 20001, 1, "$20,000"},
      {"Rifles", "Rifle2", 2, 100000, 0, "$100,000"},
      {"Rifles", "Rifle1", 1, 49999, 49999, "$50,000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + std::string(" with ") + std::to_string(c.cash));
    const bool bought = c.left != c.cash;
    newRun();
    // newRun does not touch the store, so ownership is cleared here. Otherwise the Pistol1 bought
    // in the first case would already be owned in the second.
    prefs().setInt(c.key, 0);
    prefs().setInt("cashin", c.cash);
    openMenu();
    showShop();
    const std::string group = kShop + c.tab + " Buttons/";
    // The tab comes before the weapon, because the weapon and Buy buttons belong to the tab's own
    // group.
    call(kShop + c.tab + " Tab");
    call(group + "Weapon " + std::to_string(c.weapon));
    EXPECT_EQ(text(kShop + "Weapons/Price"), c.price);
    EXPECT_TRUE(shown(group + "Buy"));
    EXPECT_TRUE(shown(kShop + "Weapons/Lock"));
    call(group + "Buy");
    EXPECT_EQ(prefs().getInt("cashin", -1), c.left);
    EXPECT_EQ(prefs().getInt(c.key, -1), bought ? 1 : 0);
    // The cash box prints plain digits after "$ ", while the price labels separate thousands with
    // a comma.
    EXPECT_EQ(text(kShop + "Cash Box/Cash"), "$ " + std::to_string(bought ? c.left : c.cash));
    EXPECT_EQ(shown(kShop + "Purchased"), bought);
    EXPECT_EQ(shown(kShop + "Low Cash"), !bought);
    EXPECT_EQ(shown(group + "Buy"), !bought);
    EXPECT_EQ(shown(kShop + "Select"), bought);
    if (bought) {
      // The buy operation on the owned weapon (a button left visible) charges nothing.
      prefs().setInt("cashin", 250000);
      // Copied into a string so that == compares the text, not the pointers.
      const std::string tab = c.tab;
      if (tab == "Pistols") shop().buy_Pistols();
      if (tab == "Guns") shop().buy_Guns();
      if (tab == "Rifles") shop().buy_Rifles();
      EXPECT_EQ(prefs().getInt("cashin", -1), 250000) << "an owned weapon was charged again";
      EXPECT_FALSE(shown(group + "Buy"));
      EXPECT_TRUE(shown(kShop + "Select"));
    }
    run(3.1);
    EXPECT_FALSE(shown(kShop + "Purchased"));
    EXPECT_FALSE(shown(kShop + "Low Cash"));
  }
}

TEST_F(MenuSceneTest, TheFreeWeaponAnswersBuyWithTheLowCashNoticeForThreeSeconds) {
  // With this much cash, a refusal cannot be due to the price.
  prefs().setInt("cashin", 999999);
  openMenu();
  showShop();
  // newRun left the pistol pick at 0, the free weapon, so there is nothing to buy and the low cash
  // notice is the answer.
  shop().buy_Pistols();
  EXPECT_TRUE(shown(kShop + "Low Cash"));
  EXPECT_EQ(prefs().getInt("cashin", -1), 999999);
  run(2.9);
  EXPECT_TRUE(shown(kShop + "Low Cash"));
  run(0.2);
  EXPECT_FALSE(shown(kShop + "Low Cash"));
}

TEST_F(MenuSceneTest, TheShopShowsThePicksStateWhenItFirstRuns) {
  for (bool owned : {false, true}) {
    SCOPED_TRACE(owned);
    newRun();
    prefs().setInt("Pistol2", owned ? 1 : 0);
    openMenu();
    // Set after the menu has loaded but before the shop is first shown, so the shop's first frame
    // must draw weapon 2 and not the free one.
    Guns_Selection::p_no = 2;
    showShop();
    EXPECT_EQ(shown(kShop + "Pistols Buttons/Buy"), !owned);
    EXPECT_EQ(shown(kShop + "Select"), owned);
    EXPECT_EQ(text(kShop + "Weapons/Price"), owned ? "" : "$10,000");
  }
}

// ---- The locked character
// ---------------------------------------------------------------------------

TEST_F(MenuSceneTest, TheSecondSniperOpensAtLevelIndexFiveAndTheCarouselWraps) {
  for (int mission : {4, 5}) {
    SCOPED_TRACE(mission);
    openMenu();
    // Set after openMenu, because loading the menu writes the stored mission into this static. The
    // values 4 and 5 lie on either side of the unlock.
    GlobalScripts::CurrLevelIndex = mission;
    call("Canvas/MainMenuPanel/Play");
    step();
    EXPECT_TRUE(shown("Characters/Ghost"));
    call("Canvas/CharacterPanel/Right");
    EXPECT_TRUE(shown("Characters/Viper"));
    EXPECT_FALSE(shown("Characters/Ghost"));
    // The second character can be viewed at both missions; only Select depends on progress, hidden
    // at 4 and shown at 5.
    EXPECT_EQ(shown("Canvas/CharacterPanel/Select"), mission >= 5);
    call("Canvas/CharacterPanel/Right");
    EXPECT_TRUE(shown("Characters/Ghost")) << "right from the last wraps to the first";
    call("Canvas/CharacterPanel/Left");
    EXPECT_TRUE(shown("Characters/Viper")) << "left from the first wraps to the last";
  }
}

// ---- The simple menu controller
// ----------------------------------------------------------------------

TEST(MenuManagerTest, PlayLoadsTheNextSceneAndOneThatCannotLoadLeavesTheMenu) {
  for (bool nextBroken : {false, true}) {
    SCOPED_TRACE(nextBroken);
    testsupport::TempFolder data{"sniper-menu-manager"};
    platform::Engine engine(testsupport::optionsFor(data.path()));
    engine.log().startCapture();
    MenuManager* manager = nullptr;
    engine.scenes().add("start", [](platform::Engine&, std::string&) { return true; });
    // The builder runs inside loadNow and passes the new component out through the captured
    // manager pointer, so manager is null until the load.
    engine.scenes().add("menu", [&](platform::Engine& e, std::string&) {
      platform::GameObject& o = e.createObject("Menu");
      o.addComponent<platform::AudioSource>();
      manager = &o.addComponent<MenuManager>();
      // Loops over the addresses of the fields so that one line fills all five. The objects can
      // share a name because the controller reaches them through these fields.
      for (auto* control : {&manager->dialogexit, &manager->play, &manager->feedback,
                            &manager->exitbt, &manager->playerobj1})
        *control = &e.createObject("Control");
      return true;
    });
    engine.scenes().add("next", [&](platform::Engine& e, std::string& error) {
      e.createObject("Next");
      error = "it is broken";
      return !nextBroken;
    });
    // Set to true first, so that finding it false below proves that Play cleared it, even when the
    // next scene cannot load.
    MenuManager::mainmenufirst = true;
    ASSERT_TRUE(engine.scenes().loadNow(1));
    manager->Play();
    engine.step(kFrame);
    engine.step(kFrame);
    EXPECT_EQ(engine.scenes().activeIndex(), nextBroken ? 1 : 2);
    EXPECT_FALSE(MenuManager::mainmenufirst);
    EXPECT_EQ(engine.log().capturedContains("The menu stays: build index 2 could not be loaded"),
              nextBroken);
  }
  // Puts the static back for tests that run later in the same process.
  MenuManager::mainmenufirst = true;
}

}  // namespace
}  // namespace sniper
