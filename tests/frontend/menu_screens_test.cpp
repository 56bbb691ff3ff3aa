// The menus in a real window: each screen from the start screen to the loading bar, reached by
// clicks sent as SDL events, photographed and checked at a few pixels and against the screen
// before it; and the interface font's fallback when its file is missing or broken.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/frontend/front_end.h"
#include "app/game_scenes.h"
#include "app/session.h"
#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/rect_layout.h"
#include "support/temp_folder.h"

using namespace sniper;

namespace {

namespace fs = std::filesystem;

struct Shot {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  int channel(int x, int y, int c) const {
    return rgb[(static_cast<std::size_t>(y) * width + x) * 3 + c];
  }
  bool near(int x, int y, int r, int g, int b, int tolerance = 12) const {
    return std::abs(channel(x, y, 0) - r) <= tolerance &&
           std::abs(channel(x, y, 1) - g) <= tolerance &&
           std::abs(channel(x, y, 2) - b) <= tolerance;
  }
  // The share of pixels that differ clearly from `other`'s.
  double changedFrom(const Shot& other) const {
    if (other.rgb.size() != rgb.size() || rgb.empty()) return 1;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < rgb.size(); i += 3)
      if (std::abs(rgb[i] - other.rgb[i]) + std::abs(rgb[i + 1] - other.rgb[i + 1]) +
              std::abs(rgb[i + 2] - other.rgb[i + 2]) >
          30)
        ++changed;
    return static_cast<double>(changed) / static_cast<double>(rgb.size() / 3);
  }
};

Shot loadShot(const std::string& path) {
  Shot s;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &s.width, &s.height, &channels, 3);
  if (!data) return s;
  s.rgb.assign(data, data + static_cast<std::size_t>(s.width) * s.height * 3);
  stbi_image_free(data);
  return s;
}

class MenuWindow : public ::testing::Test {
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
  bool shown(const std::string& path) {
    platform::GameObject* o = engine().find(path);
    return o && o->activeInHierarchy();
  }
  bool waitFor(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) frames(1);
    return done();
  }

  // A press and release at the middle of the widget, as the window system would send them.
  void click(const std::string& path) {
    ASSERT_TRUE(waitFor([&] { return shown(path); }, 900)) << path << " never showed";
    platform::UiRect r =
        platform::RectLayout::screenRectOf(*engine().find(path), engine().input().screenSize());
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.windowID = SDL_GetWindowID(frontEnd.display().window());
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = static_cast<int>(r.x + r.width / 2);
      e.button.y = static_cast<int>(r.y + r.height / 2);
      SDL_PushEvent(&e);
    }
    frames(3);
  }

  // Photographs the screen once `path` shows; at least `changed` of it must differ from the
  // screen before (a notice changes little).
  Shot screen(const std::string& name, const std::string& path, double changed = 0.05) {
    EXPECT_TRUE(waitFor([&] { return shown(path); }, 900)) << path << " never showed";
    frames(2);
    std::string file = (folder.path() / (name + ".png")).string();
    frontEnd.render(engine());
    std::string error;
    EXPECT_TRUE(frontEnd.saveScreenshot(file, error)) << error;
    Shot s = loadShot(file);
    EXPECT_EQ(s.width, 1280) << name;
    EXPECT_GT(s.changedFrom(last), changed) << name << " looks like the screen before it";
    last = s;
    return s;
  }

  testsupport::TempFolder folder{"sniper-menu-screens"};
  frontend::FrontEnd frontEnd;
  Session session;
  std::ostringstream log;
  std::int64_t frame = 0;
  Shot last;
};

// Colours the menu scene gives its widgets (alpha 1).
constexpr int kGold[] = {0xF2, 0xC1, 0x4E};
constexpr int kGreen[] = {0x3C, 0x8D, 0x2F};
constexpr int kRed[] = {0xA3, 0x3A, 0x32};
constexpr int kBlue[] = {0x2E, 0x5E, 0x8C};

bool colour(const Shot& s, int x, int y, const int (&c)[3]) {
  return s.near(x, y, c[0], c[1], c[2]);
}

TEST_F(MenuWindow, EveryMenuScreenShowsAndDiffersFromTheOneBefore) {
  screen("consent", "Canvas/ConsentUntick");
  click("Canvas/ConsentUntick/TickBox/Inner");
  click("Canvas/ConsentTick/Continue");
  ASSERT_TRUE(waitFor([&] { return engine().scenes().activeName() == "MainScene_QV38"; }, 900));
  engine().prefs().setInt("cashin", 12000);

  Shot main = screen("main_menu", "Canvas/MainMenuPanel");
  EXPECT_TRUE(colour(main, 90, 250, kGreen)) << "Play";
  EXPECT_TRUE(colour(main, 90, 660, kRed)) << "Exit";

  click("Canvas/MainMenuPanel/Exit");
  Shot exit = screen("exit", "Canvas/ExitPanel");
  EXPECT_TRUE(colour(exit, 440, 400, kRed)) << "Yes";
  EXPECT_TRUE(colour(exit, 840, 400, kBlue)) << "No";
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
  click("Canvas/CharacterPanel/Left");
  click("Canvas/CharacterPanel/Select");

  Shot chapters = screen("chapters", "Canvas/LevelSelection/Chapter 1");
  EXPECT_TRUE(chapters.near(100, 270, 0x27, 0x4B, 0x70)) << "the first chapter is open";
  EXPECT_FALSE(chapters.near(480, 270, 0x27, 0x4B, 0x70)) << "the second chapter is locked";
  click("Canvas/LevelSelection/Chapter 1");
  Shot levels = screen("levels", "Canvas/LevelSelection/Chapter 1 Levels");
  // Level 1 is open (blue), level 2 greyed with its lock.
  EXPECT_TRUE(colour(levels, 330, 310, kBlue));
  EXPECT_TRUE(levels.near(500, 310, 0x3A, 0x3D, 0x42));
  click("Canvas/LevelSelection/Chapter 1 Levels/Level 1");
  click("Canvas/LevelSelection/Next");

  screen("shop", "Canvas/GunSelection");
  click("Canvas/GunSelection/Rifles Tab");
  click("Canvas/GunSelection/Rifles Buttons/Weapon 1");
  Shot locked = screen("shop_locked", "Canvas/GunSelection/Rifles Buttons/Buy");
  EXPECT_TRUE(colour(locked, 850, 480, kGold)) << "the buy button";
  click("Canvas/GunSelection/Rifles Buttons/Buy");
  screen("shop_low_cash", "Canvas/GunSelection/Low Cash", 0.002);
  click("Canvas/GunSelection/Pistols Tab");
  click("Canvas/GunSelection/Pistols Buttons/Weapon 2");
  click("Canvas/GunSelection/Pistols Buttons/Buy");
  Shot bought = screen("shop_purchased", "Canvas/GunSelection/Purchased", 0.002);
  EXPECT_FALSE(colour(bought, 850, 480, kGold)) << "no buy button for an owned pistol";
  EXPECT_EQ(engine().prefs().getInt("cashin", 0), 2000);

  click("Canvas/GunSelection/Start");
  Shot loading = screen("loading", "Canvas/Loading");
  EXPECT_TRUE(colour(loading, 250, 400, kGold)) << "the bar has begun to fill";
  EXPECT_FALSE(colour(loading, 1000, 400, kGold)) << "the bar is not full yet";
}

struct Output {
  int code = -1;
  std::string text;
};

Output runProgram(const std::string& args, const std::string& env) {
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

TEST(MenuFont, AMissingOrBrokenFontFileFallsBackWithOneLine) {
  testsupport::TempFolder tmp{"sniper-menu-font"};
  const fs::path& dir = tmp.path();
  fs::path broken = dir / "broken.ttf";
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
    for (auto at = out.text.find("built-in bitmap font"); at != std::string::npos;
         at = out.text.find("built-in bitmap font", at + 1))
      ++lines;
    EXPECT_EQ(lines, 1u);
    EXPECT_EQ(loadShot(shot).width, 1280);
  }
}

}  // namespace
