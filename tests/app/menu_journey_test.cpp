// From the start screen to a mission and back, the way a player taps through it: consent,
// main menu, character, level, a purchase in the shop, the loading bar, the mission, Next back
// to the level selection with the next level open, and a second run of the program that finds
// all of it kept. Every tap goes through the input model and the UI's hit test at the centre of
// the widget on a 1280x720 screen; only the mission's fight is left to the autoplay bot.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/bot/autoplay_bot.h"
#include "app/game_scenes.h"
#include "app/product.h"
#include "core/global_scripts.h"
#include "menus/guns_selection.h"
#include "menus/main_scene_qv38.h"
#include "platform/app/data_dirs.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/text.h"
#include "services/custom_analytics.h"
#include "support/engine_options.h"
#include "support/temp_folder.h"

namespace sniper {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kMenu = "MainScene_QV38";
constexpr const char* kMission = "demo_bank_01_QV38";

class MenuJourneyTest : public ::testing::Test {
 protected:
  ~MenuJourneyTest() override { newRun(); }

  // What a new process starts with.
  static void newRun() {
    GlobalScripts::CurrLevelIndex = 0;
    GlobalScripts::GameStarted = false;
    GlobalScripts::timeOver = false;
    MainScene_QV38::resetForTests();
    Guns_Selection::p_no = Guns_Selection::g_no = Guns_Selection::r_no = 0;
    CustomAnalytics::resetForTests();
  }

  void launch() {
    engine.reset();
    newRun();
    platform::EngineOptions o = testsupport::optionsFor(data.path());
    o.assetsDir = platform::resolveAssetsDir(sniper::kProduct);
    o.headless = true;
    engine = std::make_unique<platform::Engine>(o);
    engine->log().startCapture();
    registerGameScenes(*engine);
    ASSERT_TRUE(engine->scenes().loadNow(0));
  }

  void step() {
    engine->step(kFrame);
    ++frames;
  }
  // Steps until `done` holds, at most `seconds` of game time; false when it never did.
  bool waitFor(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      step();
    }
    return done();
  }
  platform::GameObject* find(const std::string& path) { return engine->find(path); }
  bool shown(const std::string& path) {
    platform::GameObject* o = find(path);
    return o && o->activeInHierarchy();
  }
  bool inScene(const char* name) { return engine->scenes().activeName() == name; }

  // Waits for the widget to show, then taps the middle of it.
  void tap(const std::string& path) {
    ASSERT_TRUE(waitFor([&] { return shown(path); }, 20)) << path << " never showed";
    platform::UiRect r = platform::RectLayout::screenRectOf(*find(path), {1280, 720});
    engine->input().click({r.x + r.width / 2, r.y + r.height / 2});
    step();
  }
  std::string text(const std::string& path) {
    return find(path)->getComponent<platform::Text>()->text();
  }
  bool interactable(const std::string& path) {
    return find(path)->getComponent<platform::Button>()->interactable();
  }
  int pref(const char* key) { return engine->prefs().getInt(key, 0); }

  void throughTheStartScreen() {
    ASSERT_TRUE(waitFor([&] { return inScene(kMenu); }, 30)) << "the start screen never left";
    step();
    EXPECT_TRUE(shown("Canvas/MainMenuPanel"));
  }

  testsupport::TempFolder data{"sniper-journey"};
  std::unique_ptr<platform::Engine> engine;
  long frames = 0;
};

const std::string kLevels = "Canvas/LevelSelection/";
const std::string kShop = "Canvas/GunSelection/";

TEST_F(MenuJourneyTest, FromTheStartScreenToAWonMissionAndBackKeptAcrossARestart) {
  launch();
  // A first launch asks for the advertising consent.
  tap("Canvas/ConsentUntick/TickBox/Inner");
  tap("Canvas/ConsentTick/Continue");
  throughTheStartScreen();
  // Cash won earlier, enough for the first pistol.
  engine->prefs().setInt("cashin", 5100);
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);

  tap("Canvas/MainMenuPanel/Play");
  tap("Canvas/CharacterPanel/Right");
  EXPECT_FALSE(shown("Canvas/CharacterPanel/Select")) << "the second sniper opens at mission 6";
  EXPECT_TRUE(shown("Canvas/CharacterPanel/Locked"));
  tap("Canvas/CharacterPanel/Right");
  tap("Canvas/CharacterPanel/Select");
  EXPECT_EQ(pref("Selection"), 0);

  tap(kLevels + "Chapter 1");
  EXPECT_FALSE(interactable(kLevels + "Chapter 1 Levels/Level 2"));
  EXPECT_TRUE(shown(kLevels + "Chapter 1 Levels/Level 2/Locked"));
  EXPECT_FALSE(interactable(kLevels + "Next")) << "Next needs a pick first";
  tap(kLevels + "Chapter 1 Levels/Level 1");
  EXPECT_TRUE(shown(kLevels + "Chapter 1 Levels/Level 1/Mark"));
  tap(kLevels + "Next");

  tap(kShop + "Pistols Buttons/Weapon 1");
  EXPECT_EQ(text(kShop + "Weapons/Price"), "$5,000");
  tap(kShop + "Pistols Buttons/Buy");
  EXPECT_TRUE(shown(kShop + "Purchased"));
  EXPECT_EQ(text(kShop + "Cash Box/Cash"), "$ 100");
  EXPECT_EQ(pref("Pistol1"), 1);
  EXPECT_EQ(Guns_Selection::p_no, 1);

  tap(kShop + "Start");
  EXPECT_TRUE(shown("Canvas/Loading"));
  const long loadStart = frames;
  ASSERT_TRUE(waitFor([&] { return inScene(kMission); }, 20));
  EXPECT_GE(frames - loadStart, 180) << "the bar shows at least 90 %";

  AutoplayBot& bot = addAutoplayBot(*engine);
  bot.quitDelay = 1e9;
  ASSERT_TRUE(waitFor([&] { return shown("Canvas/SuccessPanel"); }, 180)) << "mission not won";
  const int cash = pref("cashin");
  EXPECT_GE(cash, 150);
  engine->destroy(bot.gameObject());
  tap("Canvas/SuccessPanel/Window/Next");
  ASSERT_TRUE(waitFor([&] { return inScene(kMenu); }, 5));
  step();
  EXPECT_TRUE(shown("Canvas/LevelSelection"));
  EXPECT_FALSE(shown("Canvas/MainMenuPanel"));
  tap(kLevels + "Chapter 1");
  EXPECT_TRUE(interactable(kLevels + "Chapter 1 Levels/Level 2")) << "the next level is open";
  EXPECT_FALSE(interactable(kLevels + "Chapter 1 Levels/Level 3"));

  // A second run of the program: no consent question, and all of it kept.
  launch();
  throughTheStartScreen();
  EXPECT_EQ(pref("Unlocked"), 1);
  EXPECT_EQ(pref("cashin"), cash);
  EXPECT_EQ(pref("Pistol1"), 1);
  EXPECT_EQ(pref("CurrentMission"), 0);
  tap("Canvas/MainMenuPanel/Play");
  tap("Canvas/CharacterPanel/Select");
  tap(kLevels + "Chapter 1");
  EXPECT_TRUE(interactable(kLevels + "Chapter 1 Levels/Level 2"));
  tap(kLevels + "Chapter 1 Levels/Level 2");
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, 1);
  tap(kLevels + "Next");
  EXPECT_EQ(text(kShop + "Cash Box/Cash"), "$ " + std::to_string(cash));
  tap(kShop + "Pistols Buttons/Weapon 1");
  EXPECT_TRUE(shown(kShop + "Select")) << "the bought pistol is owned";
  EXPECT_FALSE(shown(kShop + "Pistols Buttons/Buy"));
}

}  // namespace
}  // namespace sniper
