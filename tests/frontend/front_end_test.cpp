/*
 * Checks the demo scene at two levels. The DemoWindow tests open a window inside the test process,
 * step it by fixed frames, click widgets by their path, and then read pixels from a screenshot or
 * count lines in the kept log. The Program tests start the whole program through runProgram and
 * judge it by exit code, printed text and the files it leaves. In both, a click needs a few frames
 * after it before its effect can be checked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/object/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "support/temp_folder.h"
#include "window_fixture.h"

using namespace sniper;
using namespace windowtest;

namespace {

// The demo scene in a real window, stepped with fixed frames, with every log line kept.
class DemoWindow : public windowtest::WindowTest {
 protected:
  void SetUp() override {
    RunOptions run;
    run.scene = "demo";
    // A fatal failure inside open() returns from open() alone, so this macro is what ends SetUp as
    // well; the test body is then not run on a window that failed to open.
    ASSERT_NO_FATAL_FAILURE(open(run));
  }
};

TEST_F(DemoWindow, ScreenshotShowsTheSceneTheFogOnTheHorizonAndTheButtons) {
  frames(10);
  Shot pic = screenshot("look");
  ASSERT_EQ(pic.width, 1280);
  ASSERT_EQ(pic.height, 720);

  std::set<int> colours;  // at 5 bits a channel
  // Every fourth pixel both ways gives 320 x 180 = 57,600 samples, plenty for a count of colours.
  for (int y = 0; y < pic.height; y += 4)
    for (int x = 0; x < pic.width; x += 4) {
      Rgb c = pic.at(x, y);
      // Packs the channels into one int so the set can compare them: the fog colour C9 D3 DD
      // becomes 25, 26, 27 and then 25 * 1024 + 26 * 32 + 27 = 26459. Near-equal shades fall
      // together, so slight noise on a blank picture does not pass for colours.
      colours.insert((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
    }
  EXPECT_GT(colours.size(), 100u) << "the picture is (nearly) blank";

  // Far along the camera's level forward line lies the horizon, all fog.
  const platform::Camera* camera = platform::Camera::rendering(engine());
  ASSERT_NE(camera, nullptr);
  platform::Vec3 flat = camera->transform().forward();
  // Dropping y before normalizing removes the camera's pitch. The point then lies at eye height,
  // which is what puts it on the horizon however the camera is tilted.
  flat.y = 0;
  platform::Vec3 far = camera->transform().position() + normalized(flat) * 5000.0f;
  platform::Vec3 horizon = camera->worldToScreenPoint(far, {1280, 720});
  int hy = static_cast<int>(std::lround(horizon.y));
  // These bounds keep the samples below inside the picture: hy is at most 709, so hy + 4 is at
  // most 713 of 720 rows.
  ASSERT_GT(hy, 10);
  ASSERT_LT(hy, 710);
  const Rgb fog{0xC9, 0xD3, 0xDD};
  EXPECT_TRUE(near(pic.at(1230, hy), fog, 6));
  EXPECT_TRUE(near(pic.at(1230, hy + 4), fog, 6)) << "the ground far away";

  platform::UiRect greet = rectOf("Canvas/Panel/Greet");
  EXPECT_TRUE(near(pic.at(static_cast<int>(greet.x) + 6, static_cast<int>(greet.y) + 6),
                   {0xD3, 0x54, 0x00}, 2));
  platform::UiRect locked = rectOf("Canvas/Panel/Locked");
  Rgb greyed = pic.at(static_cast<int>(locked.x) + 6, static_cast<int>(locked.y) + 6);
  // The tolerance is 40 here against 2 for the live button, so a barely changed orange still
  // fails; the next check also demands less red, which rules out a brighter shade.
  EXPECT_FALSE(near(greyed, {0xD3, 0x54, 0x00}, 40)) << "a locked button looks locked";
  EXPECT_LT(greyed.r, 0xD3);
}

TEST_F(DemoWindow, ClickRunsAButtonOnceALockedButtonNeverAndASliderTakesTheValue) {
  frames(2);
  clickCentreOf("Canvas/Panel/Greet");
  frames(2);
  EXPECT_EQ(count("Demo: button clicked"), 1) << log.str();
  // The shorter text is the start of this one, so both counts being 1 mean a single click line
  // that carries the number 1.
  EXPECT_EQ(count("Demo: button clicked 1 time"), 1);
  auto* caption = engine().find("Canvas/Caption")->getComponent<platform::Text>();
  EXPECT_EQ(caption->text(), "Clicked <size=30>1</size> time");

  clickCentreOf("Canvas/Panel/Locked");
  frames(2);
  // The log is kept from the start of the test, so the count stays at 1 from the first button
  // rather than going back to 0.
  EXPECT_EQ(count("Demo: button clicked"), 1) << "the locked button ran its action";

  platform::UiRect slider = rectOf("Canvas/Panel/Fog");
  click({slider.x + slider.width * 0.75f, slider.y + slider.height / 2});
  frames(2);
  EXPECT_EQ(count("Demo: fog density 0.03"), 1) << log.str();
}

TEST_F(DemoWindow, GrayscaleButtonGreysThePicture) {
  frames(2);
  clickCentreOf("Canvas/Panel/Grayscale");
  frames(2);
  // Checked before the pixels, so a click that missed is reported as such and not as a wrong
  // colour.
  ASSERT_EQ(count("Demo: grayscale on"), 1) << log.str();
  Shot pic = screenshot("gray");
  Rgb sky = pic.at(700, 20);
  EXPECT_NEAR(sky.r, sky.b, 3) << "the blue sky has lost its colour";
  EXPECT_NEAR(sky.g, sky.b, 3);
}

// ---- The program itself ---------------------------------------------------------------------

std::string logLines(const std::string& text) {
  // Keeps just the lines that begin with "[frame ", since rfind from position 0 can match nowhere
  // else. Other output, which may differ between a window and a headless run, is left out of the
  // comparison.
  std::istringstream in(text);
  std::string line, kept;
  while (std::getline(in, line))
    if (line.rfind("[frame ", 0) == 0) kept += line + '\n';
  return kept;
}

TEST(Program, WindowAndHeadlessRunsOfOneSeedAndScriptLogTheSame) {
  testsupport::TempFolder tmp{"sniper-frontend"};
  const std::filesystem::path& dir = tmp.path();
  std::string script = (dir / "clicks.txt").string();
  {
    // The inner block closes the stream, so the script is fully on disk before either run reads
    // it.
    std::ofstream s(script);
    s << "20 click 150 318\n"    // Greet
         "40 click 150 102\n"    // Blur
         "60 click 150 264\n"    // Switch camera
         "80 click 205 454\n"    // the fog slider at three quarters
         "100 click 150 372\n";  // Locked: nothing
  }
  // Shared by both runs so that they cannot drift apart in seed, length or script. The data
  // folders differ instead, which keeps what one run saves from reaching the other.
  std::string common = "--scene demo --frames 120 --seed 3 --mute --input " + script;
  Output headless = runProgram("run --headless " + common + " --data-dir " + (dir / "h").string());
  std::string shot = (dir / "last.png").string();
  Output window = runProgram("run --fixed-step " + common + " --data-dir " + (dir / "w").string() +
                             " --screenshot " + shot);
  ASSERT_EQ(headless.code, 0) << headless.text;
  ASSERT_EQ(window.code, 0) << window.text;
  EXPECT_THAT(headless.text, ::testing::HasSubstr("Demo: button clicked 1 time"));
  EXPECT_THAT(headless.text, ::testing::HasSubstr("Demo: overview camera"));
  // Two runs that both ignored the script would also log the same; the two substring checks above
  // rule that out.
  EXPECT_EQ(logLines(window.text), logLines(headless.text));

  int w = 0, h = 0, channels = 0;
  ASSERT_TRUE(stbi_info(shot.c_str(), &w, &h, &channels)) << "no PNG at " << shot;
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
}

TEST(Program, WithoutADisplayTheWindowSaysSoInOneLine) {
  Output out = runProgram("run --scene demo --frames 1 --mute",
                          "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(out.code, 1);
  EXPECT_THAT(out.text, ::testing::HasSubstr("--headless"));
  // One newline in the whole output means one finished line, with no further errors around it.
  EXPECT_EQ(std::count(out.text.begin(), out.text.end(), '\n'), 1) << out.text;
}

TEST(Program, StatsGiveFramesPerSecond) {
  testsupport::TempFolder tmp{"sniper-frontend"};
  const std::filesystem::path& dir = tmp.path();
  Output out = runProgram("run --scene demo --frames 30 --mute --stats --data-dir " + dir.string());
  ASSERT_EQ(out.code, 0) << out.text;
  // Timings depend on the machine, so the wording and the frame count are checked but not the
  // values.
  EXPECT_THAT(out.text, ::testing::ContainsRegex("Frame time: mean [0-9.]+ ms, worst [0-9.]+ ms "
                                                 "over 30 frames"));
  EXPECT_THAT(out.text, ::testing::ContainsRegex("Frames per second: [0-9.]+"));
}

TEST(Program, AWindowRunSaysWhichBrokenSettingsFileItSetAside) {
  testsupport::TempFolder tmp{"sniper-frontend"};
  const std::filesystem::path& dir = tmp.path();
  // The temporary stream closes at the end of this statement, so the program finds the complete,
  // cut-off JSON.
  std::ofstream(dir / "settings.json") << "{\"broken";
  Output out =
      runProgram("run --scene demo --frames 2 --fixed-step --mute --data-dir " + dir.string());
  ASSERT_EQ(out.code, 0) << out.text;
  EXPECT_THAT(out.text, ::testing::HasSubstr("settings.json is not valid JSON"));
  EXPECT_THAT(out.text, ::testing::HasSubstr("moved it to settings.json.corrupt-1"));
  EXPECT_TRUE(std::filesystem::exists(dir / "settings.json.corrupt-1"));
}

}  // namespace
