// The screens a player meets first, in the real window: the consent screen with its picture,
// the ticked box, the splash after Continue, and the menu's settings and privacy screens. Each
// run is the program itself with an input script; a few pixels of its last frame are checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_folder.h"
#include "window_fixture.h"

using namespace windowtest;

namespace {

namespace fs = std::filesystem;

class StartScreens : public ::testing::Test {
 protected:
  StartScreens() { fs::create_directories(dir / "data"); }

  // Runs the program in the window for `frames` fixed frames with `script`; the last frame.
  Shot run(const std::string& scene, int frames, const std::string& script) {
    std::ofstream(dir / "input.txt") << script;
    fs::path png = dir / "shot.png";
    fs::remove(png);
    Output out =
        runProgram("run --scene " + scene + " --frames " + std::to_string(frames) +
                   " --fixed-step --mute --data-dir '" + (dir / "data").string() + "' --input '" +
                   (dir / "input.txt").string() + "' --screenshot '" + png.string() + "'");
    EXPECT_EQ(out.code, 0) << out.text;
    Shot shot = loadShot(png.string());
    if (shot.rgb.empty()) ADD_FAILURE() << "no screenshot";
    return shot;
  }

  testsupport::TempFolder folder{"sniper-start-screens"};
  const fs::path& dir = folder.path();
};

constexpr Rgb kCard{237, 240, 245};  // the consent picture's card
constexpr Rgb kTicked{46, 158, 79};  // the ticked box
constexpr Rgb kButton{46, 94, 140};  // the menu's blue buttons

TEST_F(StartScreens, ConsentThenTickThenTheSplash) {
  Shot consent = run("start", 20, "");
  ASSERT_EQ(consent.width, 1280);
  EXPECT_TRUE(near(consent.at(260, 110), kCard, 14)) << "the consent picture, not the scene colour";
  EXPECT_TRUE(near(consent.at(390, 450), {255, 255, 255}, 8)) << "the empty tick box";
  EXPECT_TRUE(near(consent.at(100, 600), {24, 38, 60}, 20)) << "the dark field around the card";

  Shot ticked = run("start", 30, "10 click 390 450\n");
  EXPECT_TRUE(near(ticked.at(375, 437), kTicked, 14));

  Shot splash = run("start", 40, "10 click 390 450\n20 click 640 550\n");
  EXPECT_FALSE(near(splash.at(260, 110), kCard, 40)) << "the consent card is gone";
  EXPECT_TRUE(near(splash.at(20, 700), {0, 0, 0}, 12)) << "the scope's dark edge";
  Rgb sky = splash.at(560, 290);
  EXPECT_GT(sky.b, sky.g) << "dusk sky inside the scope";
}

TEST_F(StartScreens, SettingsAndPrivacyScreens) {
  Shot settings = run("MainScene_QV38", 40, "20 click 240 449\n");
  EXPECT_TRUE(near(settings.at(500, 415), kButton, 6)) << "the consent entry";
  EXPECT_TRUE(near(settings.at(860, 487), kButton, 6)) << "the developer page link";

  Shot privacy = run("MainScene_QV38", 40, "20 click 240 505\n");
  EXPECT_TRUE(near(privacy.at(1200, 140), {18, 23, 31}, 8)) << "the privacy panel";
  EXPECT_TRUE(near(privacy.at(500, 582), {74, 82, 92}, 6)) << "its scroll button";
  Shot scrolled = run("MainScene_QV38", 40, "20 click 240 505\n30 click 680 582\n");
  EXPECT_NE(privacy.rgb, scrolled.rgb) << "Down scrolls the text";
}

}  // namespace
