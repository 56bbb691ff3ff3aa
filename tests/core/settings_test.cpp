// The player's options: ranges and defaults, the settings file (its own, durable, with broken
// values falling back to defaults and said in the log), rebinding with conflicts refused, the
// scoped sensitivity and the stick's response.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "core/settings.h"
#include "core/settings_file.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "support/temp_folder.h"

using namespace sniper;
using platform::Key;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Takes every captured line whatever its level, so an ElementsAre on the result also fails on a
// line too many. Only lines logged after startCapture are there.
std::vector<std::string> warnings(const platform::Log& log) {
  std::vector<std::string> out;
  for (const platform::LogLine& l : log.captured()) out.push_back(l.text);
  return out;
}

TEST(Settings, WrittenAndReadBackThroughTheirOwnFile) {
  testsupport::TempFolder dir("sniper-settings");
  platform::Log log;
  Settings s;
  s.mouseSensitivity = 0.35f;
  s.invertY = true;
  s.fieldOfView = 75;
  s.windowMode = WindowMode::Borderless;
  s.width = 1600;
  s.height = 900;
  s.quality = 4;
  s.musicVolume = 0.25f;
  s.reducedMotion = true;
  std::string why;
  ASSERT_TRUE(rebind(s, Action::Thermal, Key::G, why)) << why;
  {
    platform::PrefStore store(dir.path(), log, "settings.json");
    writeSettings(s, store);
    // writeSettings fills the store, and flush puts it on disk. The block ends this store before a
    // second one loads the file, so the values below come from the disk.
    ASSERT_TRUE(store.flush());
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "settings.json"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.json")) << "progress stays apart";

  platform::PrefStore store(dir.path(), log, "settings.json");
  store.load();
  // Capture begins after the load, so the empty log speaks for readSettings alone: values written
  // by writeSettings raise no complaint.
  log.startCapture();
  Settings back = readSettings(store, log);
  EXPECT_TRUE(log.captured().empty());
  EXPECT_FLOAT_EQ(back.mouseSensitivity, 0.35f);
  EXPECT_TRUE(back.invertY);
  EXPECT_FLOAT_EQ(back.fieldOfView, 75);
  EXPECT_EQ(back.windowMode, WindowMode::Borderless);
  EXPECT_EQ(back.width, 1600);
  EXPECT_EQ(back.quality, 4);
  EXPECT_FLOAT_EQ(back.musicVolume, 0.25f);
  EXPECT_TRUE(back.reducedMotion);
  EXPECT_EQ(back.key(Action::Thermal), Key::G);
  EXPECT_EQ(back.key(Action::Fire), Key::MouseLeft);
}

TEST(Settings, BrokenOrUnknownValuesFallBackToDefaultsWithALogLine) {
  testsupport::TempFolder dir("sniper-settings");
  platform::Log log;
  platform::PrefStore store(dir.path(), log, "settings.json");
  // Three kinds of fault: text that is no number or known name, a number out of range (170 over
  // 100, 9 over 5), and a setting nobody reads. The store is read straight from memory, so nothing
  // is flushed or loaded.
  store.setString("aim.sensitivity", "fast");
  store.setString("aim.fieldOfView", "170");
  store.setInt("video.quality", 9);
  store.setString("video.windowMode", "tiny");
  store.setString("keys.Fire", "NoSuchKey");
  store.setString("sound.loud", "1");
  log.startCapture();
  Settings s = readSettings(store, log);
  const Settings defaults;
  EXPECT_FLOAT_EQ(s.mouseSensitivity, defaults.mouseSensitivity);
  EXPECT_FLOAT_EQ(s.fieldOfView, defaults.fieldOfView);
  EXPECT_EQ(s.quality, defaults.quality);
  EXPECT_EQ(s.windowMode, WindowMode::Windowed);
  EXPECT_EQ(s.key(Action::Fire), Key::MouseLeft);
  // The lines come in the order readSettings looks at the settings, not the order they were
  // stored: windowMode was stored after quality but is reported before it. The unknown name comes
  // last.
  EXPECT_THAT(warnings(log),
              ElementsAre("Settings: 'aim.sensitivity' is 'fast', not a number from 0.01 to 10; "
                          "the default 0.1 is used",
                          "Settings: 'aim.fieldOfView' is '170', not a number from 50 to 100; "
                          "the default 60 is used",
                          "Settings: 'video.windowMode' is 'tiny', not windowed, borderless or "
                          "fullscreen; the default windowed is used",
                          "Settings: 'video.quality' is '9', not a whole number from 0 to 5; the "
                          "default 2 is used",
                          "Settings: 'keys.Fire' is 'NoSuchKey', not a key name; the default "
                          "MouseLeft is used",
                          "Settings: unknown setting 'sound.loud' is ignored"));
}

TEST(Settings, AKeyTakenByAnotherActionIsRefused) {
  Settings s;
  std::string why;
  EXPECT_FALSE(rebind(s, Action::Map, Key::E, why));
  EXPECT_EQ(why, "E is already bound to ZoomIn");
  EXPECT_EQ(s.key(Action::Map), Key::M);
  EXPECT_TRUE(rebind(s, Action::Map, Key::M, why)) << "its own key again is no conflict";
  EXPECT_TRUE(rebind(s, Action::Map, Key::Tab, why));
  EXPECT_EQ(s.key(Action::Map), Key::Tab);

  // A file that gives two actions one key cannot be played: every key goes back to default.
  testsupport::TempFolder dir("sniper-settings");
  platform::Log log;
  platform::PrefStore store(dir.path(), log, "settings.json");
  // One entry is enough for a clash, because ZoomIn is not in the file and keeps its default E.
  store.setString("keys.Map", "E");
  log.startCapture();
  Settings read = readSettings(store, log);
  EXPECT_EQ(read.keys, Settings::defaultKeys());
  EXPECT_THAT(warnings(log), ElementsAre(HasSubstr("two actions share a key")));
}

// Scene files and the settings file name actions as the settings screen shows them.
TEST(Settings, ActionsAreFoundByTheirNamesExactly) {
  // Goes through every action, so one whose name is missing or doubles another's fails here.
  for (std::size_t i = 0; i < kActionCount; ++i) {
    const auto a = static_cast<Action>(i);
    EXPECT_EQ(actionFromName(actionName(a)), a) << actionName(a);
  }
  // Matching is on the whole name: a different case, a trailing space or only the beginning of
  // ZoomIn gives no value.
  for (std::string_view none : {"", "fire", "Zoom", "Fire ", "Count"})
    EXPECT_EQ(actionFromName(none), std::nullopt) << "'" << none << "'";
}

TEST(Settings, ScopedSensitivityKeepsTheOnScreenTurnPerMovement) {
  // Equal views give a ratio of 1, so the sensitivity is unchanged.
  EXPECT_FLOAT_EQ(scopedSensitivity(0.2f, 60, 60), 0.2f);
  // At 10 degrees the view turns tan(5°)/tan(30°) as far per pixel.
  EXPECT_NEAR(scopedSensitivity(0.2f, 60, 10), 0.2 * std::tan(M_PI / 36) / std::tan(M_PI / 6),
              1e-6);
  EXPECT_LT(scopedSensitivity(0.2f, 60, 5), scopedSensitivity(0.2f, 60, 20));
  // A base view of 0 would put tan(0) = 0 under the division, so the sensitivity is handed back as
  // it is.
  EXPECT_FLOAT_EQ(scopedSensitivity(0.2f, 0, 10), 0.2f) << "a degenerate view changes nothing";
}

// The setting is the width of a 16:9 view; the camera looks with its height.
TEST(Settings, TheFieldOfViewAcrossTheScreenGivesTheCamerasHeight) {
  // The tangent of half the width times 9/16 gives that of half the height: tan(30°) * 0.5625 =
  // 0.325, whose angle is about 18°, so 60 across is 36 high.
  EXPECT_NEAR(verticalFieldOfView(60), 36, 0.05) << "the game's own look by default";
  EXPECT_NEAR(verticalFieldOfView(90), 58.72, 0.05);
  EXPECT_NEAR(verticalFieldOfView(kFieldOfViewRange.min), 29.39, 0.05);
  EXPECT_NEAR(verticalFieldOfView(kFieldOfViewRange.max), 67.67, 0.05);
}

TEST(Settings, StickDeadZoneAndCurve) {
  struct Case {
    float in, deadZone, curve, out;
  };
  // Past the dead zone the rest of the travel is stretched to 0..1 and raised to the curve: (0.575
  // - 0.15) / 0.85 = 0.5, and squared 0.25. The edge of the zone itself gives 0, the sign is kept,
  // 1.5 is held at 1 and NaN becomes 0.
  const Case cases[] = {
      {0.1f, 0.15f, 2, 0},      {-0.15f, 0.15f, 2, 0},     {1, 0.15f, 2, 1},    {-1, 0.15f, 2, -1},
      {0.575f, 0.15f, 1, 0.5f}, {0.575f, 0.15f, 2, 0.25f}, {1.5f, 0.15f, 2, 1}, {NAN, 0.15f, 2, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(shapeStick(c.in, c.deadZone, c.curve), c.out, 1e-5) << c.in << " " << c.curve;
}

TEST(Settings, TheFileLivesInTheRunsDataFolderOrTheDesktopsConfigFolder) {
  testsupport::TempFolder dir("sniper-settings");
  // A given data folder is used as it is, with no "sniper" added.
  EXPECT_EQ(resolveSettingsDir(dir.path() / "data"), dir.path() / "data");
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // Copied before setenv, which may invalidate the text getenv points to; afterwards old only
  // tells whether the variable was set.
  std::string saved = old ? old : "";
  ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  EXPECT_EQ(resolveSettingsDir(std::nullopt), dir.path() / "sniper");
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "sniper"));
  // The variable belongs to the whole process, so it gets its old value back, or is removed if
  // there was none, for the tests that follow.
  if (old) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
