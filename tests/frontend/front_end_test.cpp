#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>
#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/frontend/front_end.h"
#include "app/game_scenes.h"
#include "app/session.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/text.h"
#include "support/temp_folder.h"

using namespace sniper;
using platform::Vec2;

namespace {

struct Rgb {
  int r, g, b;
};

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  Rgb at(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
  }
};

Picture loadPng(const std::string& path) {
  Picture pic;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &pic.width, &pic.height, &channels, 3);
  if (!data) return pic;
  pic.rgb.assign(data, data + static_cast<std::size_t>(pic.width) * pic.height * 3);
  stbi_image_free(data);
  return pic;
}

::testing::AssertionResult near(Rgb got, Rgb want, int tolerance) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r << ", "
         << want.g << ", " << want.b << ") within " << tolerance;
}

// The demo scene in a real window, stepped with fixed frames, with every log line kept.
class DemoWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SNIPER_ASSETS_DIR", SNIPER_ASSETS, 1);
    frontend::FrontEndOptions o;
    o.display.vsync = false;
    o.mute = true;
    bool noDisplay = false;
    std::ostringstream err;
    ASSERT_TRUE(frontEnd.open(o, err, noDisplay)) << err.str();
    RunOptions run;
    run.scene = "demo";
    run.dataDir = (folder.path() / "data").string();
    ASSERT_EQ(openSession(run, registerGameScenes, true, session, log, err), 0) << err.str();
  }

  platform::Engine& engine() { return *session.engine; }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      frontEnd.beginFrame(engine());
      engine().step(kHeadlessFrameSeconds);
      printLogLines(engine().log(), ++frame, log);
      frontEnd.endFrame(engine());
      frontEnd.present();
    }
  }

  platform::UiRect rectOf(const char* path) {
    platform::GameObject* o = engine().find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? platform::RectLayout::screenRectOf(*o, engine().input().screenSize())
             : platform::UiRect{};
  }

  // A press and release as the window system would send them.
  void click(Vec2 at) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.windowID = SDL_GetWindowID(frontEnd.display().window());
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = static_cast<int>(at.x);
      e.button.y = static_cast<int>(at.y);
      SDL_PushEvent(&e);
    }
  }
  void clickCentreOf(const char* path) {
    platform::UiRect r = rectOf(path);
    click({r.x + r.width / 2, r.y + r.height / 2});
  }

  Picture screenshot(const std::string& name) {
    std::string path = (folder.path() / (name + ".png")).string();
    frontEnd.render(engine());
    std::string error;
    EXPECT_TRUE(frontEnd.saveScreenshot(path, error)) << error;
    return loadPng(path);
  }

  int count(const std::string& fragment) const {
    std::string text = log.str();
    int n = 0;
    for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
      ++n;
    return n;
  }

  testsupport::TempFolder folder{"sniper-frontend"};
  frontend::FrontEnd frontEnd;
  Session session;
  std::ostringstream log;
  std::int64_t frame = 0;
};

TEST_F(DemoWindow, ScreenshotShowsTheSceneTheFogOnTheHorizonAndTheButtons) {
  frames(10);
  Picture pic = screenshot("look");
  ASSERT_EQ(pic.width, 1280);
  ASSERT_EQ(pic.height, 720);

  std::set<int> colours;  // at 5 bits a channel
  for (int y = 0; y < pic.height; y += 4)
    for (int x = 0; x < pic.width; x += 4) {
      Rgb c = pic.at(x, y);
      colours.insert((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
    }
  EXPECT_GT(colours.size(), 100u) << "the picture is (nearly) blank";

  // Far along the camera's level forward line lies the horizon, all fog.
  const platform::Camera* camera = platform::Camera::rendering(engine());
  ASSERT_NE(camera, nullptr);
  platform::Vec3 flat = camera->transform().forward();
  flat.y = 0;
  platform::Vec3 far = camera->transform().position() + normalized(flat) * 5000.0f;
  platform::Vec3 horizon = camera->worldToScreenPoint(far, {1280, 720});
  int hy = static_cast<int>(std::lround(horizon.y));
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
  EXPECT_FALSE(near(greyed, {0xD3, 0x54, 0x00}, 40)) << "a locked button looks locked";
  EXPECT_LT(greyed.r, 0xD3);
}

TEST_F(DemoWindow, ClickRunsAButtonOnceALockedButtonNeverAndASliderTakesTheValue) {
  frames(2);
  clickCentreOf("Canvas/Panel/Greet");
  frames(2);
  EXPECT_EQ(count("Demo: button clicked"), 1) << log.str();
  EXPECT_EQ(count("Demo: button clicked 1 time"), 1);
  auto* caption = engine().find("Canvas/Caption")->getComponent<platform::Text>();
  EXPECT_EQ(caption->text(), "Clicked <size=30>1</size> time");

  clickCentreOf("Canvas/Panel/Locked");
  frames(2);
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
  ASSERT_EQ(count("Demo: grayscale on"), 1) << log.str();
  Picture pic = screenshot("gray");
  Rgb sky = pic.at(700, 20);
  EXPECT_NEAR(sky.r, sky.b, 3) << "the blue sky has lost its colour";
  EXPECT_NEAR(sky.g, sky.b, 3);
}

// ---- The program itself ---------------------------------------------------------------------

struct Output {
  int code = -1;
  std::string text;
};

Output runProgram(const std::string& args, const std::string& env = "") {
  std::string command = env + " " SNIPER_PROGRAM " " + args + " 2>&1";
  Output out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.text.append(buf, n);
  int status = ::pclose(pipe);
  out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

std::string logLines(const std::string& text) {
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
    std::ofstream s(script);
    s << "20 click 150 318\n"    // Greet
         "40 click 150 102\n"    // Blur
         "60 click 150 264\n"    // Switch camera
         "80 click 205 454\n"    // the fog slider at three quarters
         "100 click 150 372\n";  // Locked: nothing
  }
  std::string common = "--scene demo --frames 120 --seed 3 --mute --input " + script;
  Output headless = runProgram("run --headless " + common + " --data-dir " + (dir / "h").string());
  std::string shot = (dir / "last.png").string();
  Output window = runProgram("run --fixed-step " + common + " --data-dir " + (dir / "w").string() +
                             " --screenshot " + shot);
  ASSERT_EQ(headless.code, 0) << headless.text;
  ASSERT_EQ(window.code, 0) << window.text;
  EXPECT_THAT(headless.text, ::testing::HasSubstr("Demo: button clicked 1 time"));
  EXPECT_THAT(headless.text, ::testing::HasSubstr("Demo: overview camera"));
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
  EXPECT_EQ(std::count(out.text.begin(), out.text.end(), '\n'), 1) << out.text;
}

TEST(Program, StatsGiveFramesPerSecond) {
  testsupport::TempFolder tmp{"sniper-frontend"};
  const std::filesystem::path& dir = tmp.path();
  Output out = runProgram("run --scene demo --frames 30 --mute --stats --data-dir " + dir.string());
  ASSERT_EQ(out.code, 0) << out.text;
  EXPECT_THAT(out.text, ::testing::ContainsRegex("Frame time: mean [0-9.]+ ms, worst [0-9.]+ ms "
                                                 "over 30 frames"));
  EXPECT_THAT(out.text, ::testing::ContainsRegex("Frames per second: [0-9.]+"));
}

}  // namespace
