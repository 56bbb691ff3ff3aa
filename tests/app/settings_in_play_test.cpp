// The player's settings in a mission of the shipped gameplay scene: rebound keys act and the
// old ones no longer do, the unscoped field of view and the scoped aim follow the settings,
// reduced motion stills the scope, and voice lines come up as subtitles when asked for.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "app/assets_location.h"
#include "app/game_scenes.h"
#include "character/character_motor.h"
#include "character/third_person_camera.h"
#include "combat/game_play_handler.h"
#include "combat/subtitles.h"
#include "core/game_dialogs_qv38.h"
#include "core/game_manager_qv38.h"
#include "core/game_settings.h"
#include "core/global_scripts.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/scenes.h"
#include "platform/object/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "services/custom_analytics.h"
#include "support/temp_folder.h"

using namespace sniper;
using platform::Key;

namespace {

constexpr double kFrame = 1.0 / 60;

// The members are public because the key cases below reach them through lambdas that take the
// fixture by reference, which protected access would not allow.
class SettingsInPlayTest : public ::testing::Test {
 public:
  SettingsInPlayTest() {
    // These statics outlive each engine, and tests in one program share them, so every test sets
    // them back before it begins.
    GlobalScripts::CurrLevelIndex = 0;
    GlobalScripts::GameStarted = false;
    GlobalScripts::timeOver = false;
    GamePlay_Handler::iszoomed = false;
    GamePlay_Handler::Auto_Fire = false;
    CustomAnalytics::resetForTests();
  }
  ~SettingsInPlayTest() override {
    GlobalScripts::CurrLevelIndex = 0;
    GamePlay_Handler::iszoomed = false;
    GamePlay_Handler::Auto_Fire = false;
  }

  // Mission 0 with `settings` in play, from its first frame (the briefing) to play.
  void open(const Settings& settings) {
    platform::EngineOptions o;
    o.dataDir = folder.path();
    o.assetsDir = findGameAssets().value_or("assets");
    o.seed = 3;
    engine = std::make_unique<platform::Engine>(o);
    // The settings are in place before the scene loads, so its first frame already plays by them.
    // Stored and effective settings are the same, as there is no command line here, and no
    // settings file is handed over.
    engine->module<GameSettings>().start(settings, settings, nullptr);
    registerGameScenes(*engine);
    ASSERT_TRUE(engine->scenes().loadNow("demo_bank_01_QV38")) << engine->scenes().lastError();
  }
  void play(const Settings& settings = {}) {
    open(settings);
    // A quarter of a second of briefing, after which the mission must still be waiting to be
    // started.
    run(0.25);
    ASSERT_EQ(GameManager_QV38::instance->State, GameStates::Start);
    GameManager_QV38::instance->StartTheGamePlay();
    run(0.5);
    // Fetched anew on every call: the camera belongs to the engine, so the pointer from an earlier
    // one is no longer valid.
    camera = ThirdPersonCamera::thirdpersoncam.get();
    ASSERT_NE(camera, nullptr);
  }
  void run(double seconds) {
    // Whole frames until the time is used up: 0.25 seconds is about 15 steps, and rounding in the
    // sum may add one.
    for (double t = 0; t < seconds; t += kFrame) engine->step(kFrame);
  }
  // Down for one frame and up for the next, so the game sees both the press and the release.
  void tap(Key key) {
    engine->input().setKey(key, true);
    engine->step(kFrame);
    engine->input().setKey(key, false);
    engine->step(kFrame);
  }
  CharacterMotor& motor() { return *camera->Target->getComponentInChildren<CharacterMotor>(true); }
  // Also false when there is no dialog or no panel, so a check for "not paused" does not prove
  // that they exist.
  bool paused() {
    const GameDialogs_QV38* d = GameDialogs_QV38::instance.get();
    return d && d->pausedPanel && d->pausedPanel->activeSelf();
  }
  float cameraFov() { return camera->gameObject().getComponent<platform::Camera>()->fieldOfView(); }
  const platform::Text* subtitle() {
    // Null stands for nothing on screen, whether the component, its line or the line's display is
    // what is lacking.
    auto* s = engine->findObjectOfType<Subtitles>();
    return s && s->Line && s->Line->isActiveAndEnabled() ? s->Line.get() : nullptr;
  }

  // Declared before the engine and so destroyed after it: the folder is still there while the
  // engine shuts down.
  testsupport::TempFolder folder{"sniper-settings-in-play"};
  std::unique_ptr<platform::Engine> engine;
  ThirdPersonCamera* camera = nullptr;
};

TEST_F(SettingsInPlayTest, ReboundKeysActAndTheKeysTheyReplacedNoLonger) {
  struct Case {
    Action action;
    Key old, rebound;
    std::function<bool(SettingsInPlayTest&)> on;
  };
  const Case cases[] = {
      {Action::Crouch, Key::C, Key::K, [](auto& t) { return t.motor().crouching(); }},
      {Action::AutoFire, Key::F, Key::J, [](auto&) { return GamePlay_Handler::Auto_Fire; }},
      {Action::Scope, Key::MouseRight, Key::Num1, [](auto&) { return GamePlay_Handler::iszoomed; }},
      {Action::Pause, Key::Escape, Key::P, [](auto& t) { return t.paused(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(actionName(c.action)));
    Settings s;
    std::string why;
    ASSERT_TRUE(rebind(s, c.action, c.rebound, why)) << why;
    play(s);
    // Each action has to start switched off, or the checks below could pass without any key having
    // acted.
    ASSERT_FALSE(c.on(*this));
    // The old key goes first, while the action is off, so if it still worked it would show here.
    tap(c.old);
    EXPECT_FALSE(c.on(*this)) << "the key it replaced";
    tap(c.rebound);
    EXPECT_TRUE(c.on(*this)) << "the key it is bound to now";
    // Let go here because open() builds the new engine before it releases the old one, and two
    // would then share the data folder.
    engine.reset();
    // The scope and auto fire flags stay on after the engine is gone and would fail the next
    // case's opening check.
    GamePlay_Handler::iszoomed = GamePlay_Handler::Auto_Fire = false;
  }
}

TEST_F(SettingsInPlayTest, AKeyReboundDuringPlayActsFromTheNextFrame) {
  play();
  std::string why;
  // Goes through the running settings module and not the settings given at the start, so no reload
  // comes between the change and the taps.
  ASSERT_TRUE(engine->module<GameSettings>().rebind(Action::Crouch, Key::V, why)) << why;
  tap(Key::C);
  EXPECT_FALSE(motor().crouching());
  tap(Key::V);
  EXPECT_TRUE(motor().crouching());
}

TEST_F(SettingsInPlayTest, TheFieldOfViewAndTheScopedAimFollowTheSettings) {
  Settings s;
  s.fieldOfView = 80;
  play(s);
  run(2);
  // The setting is not the camera's own angle: it has to be converted to a vertical one before the
  // two can be compared.
  const float unscoped = verticalFieldOfView(80);
  EXPECT_NEAR(cameraFov(), unscoped, 0.5f);
  EXPECT_NEAR(camera->degreesPerAimUnit(1).x, camera->HorizontalRotateSpeed, 0.02f);

  tap(Key::MouseRight);
  ASSERT_TRUE(GamePlay_Handler::iszoomed);
  run(2);
  const float scoped = cameraFov();
  // Makes sure that the view has narrowed before the aim is compared.
  ASSERT_LT(scoped, 60);
  // One movement turns the view by the same share of the screen as it does unscoped.
  constexpr double kHalf = std::numbers::pi / 360;
  // kHalf turns a full angle in degrees into half of it in radians, and the aim scales with the
  // ratio of the tangents. With 60 degrees unscoped and 20 scoped, tan 10 / tan 30 is about 0.31,
  // so the same movement turns the view about a third as far.
  const double expected =
      camera->HorizontalRotateSpeed * std::tan(scoped * kHalf) / std::tan(unscoped * kHalf);
  EXPECT_NEAR(camera->degreesPerAimUnit(1).x, expected, 1e-4);

  // Changed with the scope still raised; the tap that follows lowers it, and the unscoped view
  // must come back at the new width.
  engine->module<GameSettings>().change([](Settings& st) { st.fieldOfView = 55; });
  tap(Key::MouseRight);
  run(2);
  EXPECT_NEAR(cameraFov(), verticalFieldOfView(55), 0.5f) << "a change in play shows at once";
}

TEST_F(SettingsInPlayTest, ReducedMotionStillsTheScopeSway) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
    Settings s;
    s.reducedMotion = reduced;
    play(s);
    // Set by the test so that the sway does not hang on the scene's own value: at zero, both runs
    // would be still.
    camera->SwayDegrees = 1;
    tap(Key::MouseRight);
    run(1);
    const platform::Vec2 sway = camera->swayOffset();
    // Reduced motion must give exactly zero on both axes, and full motion must move at least one.
    EXPECT_EQ(sway.x == 0 && sway.y == 0, reduced);
    engine.reset();
    GamePlay_Handler::iszoomed = false;
  }
}

TEST_F(SettingsInPlayTest, TheBriefingVoiceComesUpAsASubtitleOnlyWhenAskedFor) {
  for (bool wanted : {true, false}) {
    SCOPED_TRACE(wanted ? "subtitles on" : "subtitles off");
    Settings s;
    s.subtitles = wanted;
    // Opened without play(), because the line belongs to the briefing, which play() would leave.
    open(s);
    run(0.5);
    const platform::Text* line = subtitle();
    if (wanted) {
      ASSERT_NE(line, nullptr);
      const std::string said = line->text();
      EXPECT_EQ(said.rfind("Grace: ", 0), 0u) << said;
      // Long enough for the line to have gone. Another may have followed it by then, so a
      // different text passes as well.
      run(9);
      EXPECT_TRUE(subtitle() == nullptr || subtitle()->text() != said) << "gone once read";
      engine->module<GameSettings>().change([](Settings& st) { st.subtitles = false; });
      // This line would last 3 seconds, so its absence one frame later comes from the setting and
      // not from its time running out.
      engine->module<platform::Audio>().say("David: Move out.", 3);
      engine->step(kFrame);
      EXPECT_EQ(subtitle(), nullptr) << "switched off in play";
    } else {
      EXPECT_EQ(line, nullptr);
    }
    engine.reset();
  }
}

}  // namespace
