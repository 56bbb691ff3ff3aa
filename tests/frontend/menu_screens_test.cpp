// The menus in a real window: each screen from the start screen to the loading bar, reached by
// clicks sent as SDL events, photographed and checked at a few pixels and against the screen
// before it; and the interface font's fallback when its file is missing or broken.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "support/temp_folder.h"
#include "window_fixture.h"

using namespace sniper;
using namespace windowtest;

namespace {

namespace fs = std::filesystem;

// Walks the menus by widget path. The calls build on each other: click() waits for its widget and
// acts on it, and screen() compares its picture with the one the previous screen() call stored.
class MenuWindow : public windowtest::WindowTest {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(open({})); }

  // A click at the middle of the widget once it shows, and a few frames for it to act.
  void click(const std::string& path) {
    // A fatal failure here leaves click() but not the test that called it, so the later steps
    // still run and may fail in turn.
    ASSERT_TRUE(waitFor([&] { return shown(path); }, 900)) << path << " never showed";
    clickCentreOf(path);
    frames(3);
  }

  // Photographs the screen once `path` shows; at least `changed` of it must differ from the
  // screen before (a notice changes little).
  Shot screen(const std::string& name, const std::string& path, double changed = 0.05) {
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and this method has
    // to return a Shot.
    EXPECT_TRUE(waitFor([&] { return shown(path); }, 900)) << path << " never showed";
    frames(2);
    Shot s = screenshot(name);
    EXPECT_EQ(s.width, 1280) << name;
    EXPECT_GT(s.changedFrom(last), changed) << name << " looks like the screen before it";
    // Stored after the comparison; doing it earlier would compare the picture with itself.
    last = s;
    return s;
  }

  // The picture from the latest screen() call. It starts as a default Shot, which the first screen
  // is compared with.
  Shot last;
};

// Colours the menu scene gives its widgets (alpha 1).
constexpr Rgb kGold{0xF2, 0xC1, 0x4E};
constexpr Rgb kGreen{0x3C, 0x8D, 0x2F};
constexpr Rgb kRed{0xA3, 0x3A, 0x32};
constexpr Rgb kBlue{0x2E, 0x5E, 0x8C};

::testing::AssertionResult colour(const Shot& s, int x, int y, Rgb c) {
  // The tolerance of 12 stays under the gap between kBlue and the darker blue of an open chapter,
  // which is 28 in the blue channel.
  return near(s.at(x, y), c, 12);
}

TEST_F(MenuWindow, EveryMenuScreenShowsAndDiffersFromTheOneBefore) {
  // One long walk: each step starts from the screen and the saved state the step before left, so
  // steps cannot be reordered or dropped freely.
  screen("consent", "Canvas/ConsentUntick");
  click("Canvas/ConsentUntick/TickBox/Inner");
  click("Canvas/ConsentTick/Continue");
  // Consent leads to another scene, so the test waits for that scene to be active before it sets
  // the cash and looks for the main menu.
  ASSERT_TRUE(waitFor([&] { return engine().scenes().activeName() == "MainScene_QV38"; }, 900));
  engine().prefs().setInt("cashin", 12000);

  Shot main = screen("main_menu", "Canvas/MainMenuPanel");
  EXPECT_TRUE(colour(main, 90, 250, kGreen)) << "Play";
  EXPECT_TRUE(colour(main, 90, 660, kRed)) << "Exit";

  click("Canvas/MainMenuPanel/Exit");
  Shot exit = screen("exit", "Canvas/ExitPanel");
  EXPECT_TRUE(colour(exit, 440, 400, kRed)) << "Yes";
  EXPECT_TRUE(colour(exit, 840, 400, kBlue)) << "No";
  // Closing a panel takes no picture, so the settings screen is compared with the exit screen and
  // not with the main menu.
  click("Canvas/ExitPanel/Window/No");

  click("Canvas/MainMenuPanel/Settings");
  screen("settings", "Canvas/SettingsPanel");
  click("Canvas/SettingsPanel/Close");
  click("Canvas/MainMenuPanel/Privacy");
  screen("privacy", "Canvas/PrivacySubPanel");
  click("Canvas/PrivacySubPanel/Close");

  click("Canvas/MainMenuPanel/Play");
  Shot ghost = screen("character", "Canvas/CharacterPanel");
  EXPECT_TRUE(colour(ghost, 420, 610, kGreen)) << "Select";
  click("Canvas/CharacterPanel/Right");
  Shot viper = screen("character_locked", "Canvas/CharacterPanel/Locked");
  EXPECT_FALSE(colour(viper, 420, 610, kGreen)) << "a locked sniper cannot be selected";
  // Back to the first sniper, as the locked one offers nothing to select and the walk would stop
  // here.
  click("Canvas/CharacterPanel/Left");
  click("Canvas/CharacterPanel/Select");

  Shot chapters = screen("chapters", "Canvas/LevelSelection/Chapter 1");
  EXPECT_TRUE(colour(chapters, 100, 270, {0x27, 0x4B, 0x70})) << "the first chapter is open";
  EXPECT_FALSE(colour(chapters, 480, 270, {0x27, 0x4B, 0x70})) << "the second chapter is locked";
  click("Canvas/LevelSelection/Chapter 1");
  Shot levels = screen("levels", "Canvas/LevelSelection/Chapter 1 Levels");
  // Level 1 is open (blue), level 2 greyed with its lock.
  EXPECT_TRUE(colour(levels, 330, 310, kBlue));
  EXPECT_TRUE(colour(levels, 500, 310, {0x3A, 0x3D, 0x42}));
  click("Canvas/LevelSelection/Chapter 1 Levels/Level 1");
  click("Canvas/LevelSelection/Next");

  screen("shop", "Canvas/GunSelection");
  click("Canvas/GunSelection/Rifles Tab");
  click("Canvas/GunSelection/Rifles Buttons/Weapon 1");
  Shot locked = screen("shop_locked", "Canvas/GunSelection/Rifles Buttons/Buy");
  // The same pixel is read again after the pistol is bought, where the gold must be gone.
  EXPECT_TRUE(colour(locked, 850, 480, kGold)) << "the buy button";
  click("Canvas/GunSelection/Rifles Buttons/Buy");
  // The notice covers little, so 0.2% of the picture is enough: about 1,843 of 921,600 pixels,
  // against 46,080 for the default 5%.
  screen("shop_low_cash", "Canvas/GunSelection/Low Cash", 0.002);
  click("Canvas/GunSelection/Pistols Tab");
  click("Canvas/GunSelection/Pistols Buttons/Weapon 2");
  click("Canvas/GunSelection/Pistols Buttons/Buy");
  Shot bought = screen("shop_purchased", "Canvas/GunSelection/Purchased", 0.002);
  EXPECT_FALSE(colour(bought, 850, 480, kGold)) << "no buy button for an owned pistol";
  // 12000 less 10000 for the pistol leaves 2000, which also shows that the refused rifle cost
  // nothing.
  EXPECT_EQ(engine().prefs().getInt("cashin", 0), 2000);

  click("Canvas/GunSelection/Start");
  Shot loading = screen("loading", "Canvas/Loading");
  // The bar fills from the left, so gold at x = 250 but not at x = 1000 catches it part of the
  // way.
  EXPECT_TRUE(colour(loading, 250, 400, kGold)) << "the bar has begun to fill";
  EXPECT_FALSE(colour(loading, 1000, 400, kGold)) << "the bar is not full yet";
}

TEST(MenuFont, AMissingOrBrokenFontFileFallsBackWithOneLine) {
  testsupport::TempFolder tmp{"sniper-menu-font"};
  const fs::path& dir = tmp.path();
  fs::path broken = dir / "broken.ttf";
  // The temporary stream closes at once, so the file exists with its text when the program tries
  // to load it.
  std::ofstream(broken) << "not a font at all";
  const std::pair<std::string, std::string> cases[] = {
      {(dir / "no-such.ttf").string(), "is missing"}, {broken.string(), "is not a TrueType font"}};
  for (const auto& [file, why] : cases) {
    SCOPED_TRACE(file);
    std::string shot = (dir / "fallback.png").string();
    Output out = runProgram(
        "run --scene MainScene_QV38 --fixed-step --frames 20 --mute "
        "--data-dir " +
            (dir / "fallback").string() + " --screenshot " + shot,
        "SNIPER_UI_FONT=" + file);
    EXPECT_EQ(out.code, 0) << out.text;
    EXPECT_THAT(out.text, ::testing::HasSubstr(why));
    std::size_t lines = 0;
    // Searching on from at + 1 steps past the match just found. The total must be 1: the fallback
    // is reported once for the run, not again for later frames or texts.
    for (auto at = out.text.find("built-in bitmap font"); at != std::string::npos;
         at = out.text.find("built-in bitmap font", at + 1))
      ++lines;
    EXPECT_EQ(lines, 1u);
    // A full-width picture shows that the run went on drawing with the fallback font to its end.
    EXPECT_EQ(loadShot(shot).width, 1280);
  }
}

}  // namespace
