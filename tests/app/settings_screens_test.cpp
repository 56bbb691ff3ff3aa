// The settings screens as a player meets them, tapped through the UI's hit test on a 1280x720
// screen: from the main menu's settings and from the pause dialog, sliders and switches change
// the settings in play at once, a key row binds the next key released and refuses one another
// action has, and Esc in the pause dialog closes the screen before it resumes the game.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/game_scenes.h"
#include "app/product.h"
#include "combat/game_play_handler.h"
#include "core/game_dialogs_qv38.h"
#include "core/game_manager_qv38.h"
#include "core/game_settings.h"
#include "core/global_scripts.h"
#include "menus/main_scene_qv38.h"
#include "platform/app/data_dirs.h"
#include "platform/engine/engine.h"
#include "platform/engine/scenes.h"
#include "platform/object/game_object.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "services/custom_analytics.h"
#include "support/engine_options.h"
#include "support/temp_folder.h"

namespace sniper {
namespace {

using platform::Key;

constexpr double kFrame = 1.0 / 60.0;
const std::string kScreen = "Canvas/Settings Screen";
const std::string kRows = kScreen + "/Frame/";

class SettingsScreensTest : public ::testing::Test {
 protected:
  SettingsScreensTest() { reset(); }
  ~SettingsScreensTest() override {
    engine.reset();
    reset();
  }
  static void reset() {
    GlobalScripts::CurrLevelIndex = 0;
    GlobalScripts::GameStarted = false;
    GlobalScripts::timeOver = false;
    GamePlay_Handler::iszoomed = false;
    MainScene_QV38::resetForTests();
    CustomAnalytics::resetForTests();
  }

  void load(const char* scene) {
    platform::EngineOptions o = testsupport::optionsFor(data.path());
    o.assetsDir = platform::resolveAssetsDir(sniper::kProduct);
    o.headless = true;
    engine = std::make_unique<platform::Engine>(o);
    registerGameScenes(*engine);
    ASSERT_TRUE(engine->scenes().loadNow(scene)) << engine->scenes().lastError();
    step(5);
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->step(kFrame);
  }
  platform::GameObject* find(const std::string& path) { return engine->find(path); }
  bool shown(const std::string& path) {
    platform::GameObject* o = find(path);
    return o && o->activeInHierarchy();
  }
  void tap(const std::string& path) {
    ASSERT_TRUE(shown(path)) << path << " is not shown";
    platform::UiRect r = platform::RectLayout::screenRectOf(*find(path), {1280, 720});
    engine->input().click({r.x + r.width / 2, r.y + r.height / 2});
    step();
  }
  // A key or mouse button pressed and let go, as a player does.
  void press(Key key) {
    engine->input().setKey(key, true);
    step();
    engine->input().setKey(key, false);
    step();
  }
  std::string text(const std::string& path) {
    return find(path)->getComponent<platform::Text>()->text();
  }
  const Settings& settings() { return engine->module<GameSettings>().current(); }

  testsupport::TempFolder data{"sniper-settings-screens"};
  std::unique_ptr<platform::Engine> engine;
};

TEST_F(SettingsScreensTest, FromTheMenuEveryKindOfRowChangesTheSettingsInPlay) {
  load("MainScene_QV38");
  tap("Canvas/MainMenuPanel/Settings");
  tap("Canvas/SettingsPanel/More Settings");
  ASSERT_TRUE(shown(kScreen));
  EXPECT_EQ(text(kRows + "Field of view/Value"), "60°");
  EXPECT_EQ(text(kRows + "Subtitles/Switch/Label"), "On");
  EXPECT_EQ(text(kRows + "Key Thermal/Key/Label"), "T");

  find(kRows + "Field of view/Slider")->getComponent<platform::Slider>()->setValue(90);
  step();
  EXPECT_FLOAT_EQ(settings().fieldOfView, 90);
  EXPECT_EQ(text(kRows + "Field of view/Value"), "90°");
  find(kRows + "Quality/Slider")->getComponent<platform::Slider>()->setValue(0);
  step();
  EXPECT_EQ(engine->app().qualityLevel(), 0);
  EXPECT_EQ(text(kRows + "Quality/Value"), "Lowest");

  tap(kRows + "Subtitles/Switch");
  EXPECT_FALSE(settings().subtitles);
  EXPECT_EQ(text(kRows + "Subtitles/Switch/Label"), "Off");
  tap(kRows + "Window/Switch");
  EXPECT_EQ(settings().windowMode, WindowMode::Borderless);
  EXPECT_EQ(text(kRows + "Window/Switch/Label"), "Borderless");

  tap(kScreen + "/Frame/Back");
  EXPECT_FALSE(shown(kScreen));
  EXPECT_TRUE(shown("Canvas/SettingsPanel")) << "back to the menu's settings";
}

TEST_F(SettingsScreensTest, AKeyRowBindsTheNextKeyReleasedAndRefusesATakenOne) {
  load("MainScene_QV38");
  tap("Canvas/MainMenuPanel/Settings");
  tap("Canvas/SettingsPanel/More Settings");
  const std::string row = kRows + "Key Thermal/Key";

  // The click on the row is a mouse button let go: it asks for the key, it is not the key.
  engine->input().setKey(Key::MouseLeft, true);
  step();
  engine->input().setKey(Key::MouseLeft, false);
  tap(row);
  EXPECT_EQ(text(row + "/Label"), "...");
  press(Key::G);
  EXPECT_EQ(settings().key(Action::Thermal), Key::G);
  EXPECT_EQ(text(row + "/Label"), "G");
  EXPECT_EQ(text(kRows + "Message"), "Thermal: G");

  tap(row);
  press(Key::M);
  EXPECT_EQ(settings().key(Action::Thermal), Key::G);
  EXPECT_EQ(text(kRows + "Message"), "M is already bound to Map; Thermal keeps its key");

  tap(row);
  press(Key::Backspace);
  EXPECT_EQ(settings().key(Action::Thermal), Key::G) << "Backspace gives up";
  EXPECT_EQ(text(row + "/Label"), "G");

  tap(kScreen + "/Frame/Default Keys");
  EXPECT_EQ(settings().key(Action::Thermal), Key::T);
}

TEST_F(SettingsScreensTest, InThePauseDialogEscClosesTheScreenFirstAndAKeyBeingBoundActsNot) {
  load("demo_bank_01_QV38");
  ASSERT_EQ(GameManager_QV38::instance->State, GameStates::Start);
  GameManager_QV38::instance->StartTheGamePlay();
  step(30);
  press(Key::Escape);
  ASSERT_TRUE(shown("Canvas/PausePanel"));
  const std::string screen = "Canvas/Settings Screen";
  tap("Canvas/PausePanel/Window/Settings");
  ASSERT_TRUE(shown(screen));

  // Binding Esc to the scope: the press neither resumes nor closes, it is the answer.
  tap(screen + "/Frame/Key Scope/Key");
  press(Key::Escape);
  EXPECT_TRUE(shown(screen));
  EXPECT_TRUE(shown("Canvas/PausePanel"));
  EXPECT_EQ(text(screen + "/Frame/Message"),
            "Escape is already bound to Pause; Scope keeps its key");

  press(Key::Escape);
  EXPECT_FALSE(shown(screen)) << "Esc closes the settings";
  EXPECT_TRUE(shown("Canvas/PausePanel")) << "and leaves the game paused";
  press(Key::Escape);
  EXPECT_FALSE(shown("Canvas/PausePanel")) << "the next Esc resumes";
}

}  // namespace
}  // namespace sniper
