/*
 * Opens the front end and a game session, steps them frame by frame, and turns what was drawn into
 * pixels for tests to compare. open() must come first, since the stepping and lookup helpers use
 * the session's engine. Clicks wait in the event queue until a frame is begun, while screenshot()
 * draws without advancing the game. runProgram() needs no session and starts the program as a
 * separate process.
 */
#include "window_fixture.h"

#include <SDL.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include "app/game_scenes.h"
#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/ui/rect_layout.h"

namespace windowtest {

// A pixel counts as changed when its three channel differences add up to more than 30: 10 in each
// channel makes 30 and does not count, 10, 10 and 11 make 31 and do.
double Shot::changedFrom(const Shot& other) const {
  if (other.rgb.size() != rgb.size() || rgb.empty()) return 1;
  std::size_t changed = 0;
  for (std::size_t i = 0; i < rgb.size(); i += 3)
    if (std::abs(rgb[i] - other.rgb[i]) + std::abs(rgb[i + 1] - other.rgb[i + 1]) +
            std::abs(rgb[i + 2] - other.rgb[i + 2]) >
        30)
      ++changed;
  return static_cast<double>(changed) / static_cast<double>(rgb.size() / 3);
}

Shot loadShot(const std::string& path) {
  Shot s;
  int channels = 0;
  // Asking for three channels gives the three bytes a pixel that Shot::at() steps by, whatever the
  // file holds.
  unsigned char* data = stbi_load(path.c_str(), &s.width, &s.height, &channels, 3);
  if (!data) return s;
  s.rgb.assign(data, data + static_cast<std::size_t>(s.width) * s.height * 3);
  stbi_image_free(data);
  return s;
}

::testing::AssertionResult near(Rgb got, Rgb want, int tolerance) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r << ", "
         << want.g << ", " << want.b << ") within " << tolerance;
}

Output runProgram(const std::string& args, const std::string& env) {
  std::string command = env + " " SNIPER_PROGRAM " " + args + " 2>&1";
  Output out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.text.append(buf, n);
  int status = ::pclose(pipe);
  // Anything but a normal exit, such as the shell ending on a signal, is reported as -1, the same
  // code as when the pipe could not be opened.
  out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

void WindowTest::open(sniper::RunOptions run) {
  ::setenv("SNIPER_ASSETS_DIR", SNIPER_ASSETS, 1);
  sniper::frontend::FrontEndOptions o;
  o.display.vsync = false;
  o.mute = true;
  bool noDisplay = false;
  std::ostringstream err;
  // A failed ASSERT returns from open() only, so the rest of the calling SetUp still runs.
  ASSERT_TRUE(frontEnd.open(o, err, noDisplay)) << err.str();
  run.dataDir = (folder.path() / "data").string();
  // Stepped as a fixed-step window run: pictures are waited for and links only recorded.
  run.fixedStep = true;
  ASSERT_EQ(openSession(run, sniper::registerGameScenes, true, session, log, err), 0) << err.str();
}

void WindowTest::frames(int n) {
  for (int i = 0; i < n; ++i) {
    frontEnd.beginFrame(engine());
    engine().step(sniper::kHeadlessFrameSeconds);
    // The member counter is raised first, so log lines start at frame 1 and keep counting across
    // calls.
    sniper::printLogLines(engine().log(), ++frame, log);
    frontEnd.endFrame(engine());
    frontEnd.present();
  }
}

bool WindowTest::shown(const std::string& path) {
  platform::GameObject* o = engine().find(path);
  return o && o->activeInHierarchy();
}

bool WindowTest::waitFor(const std::function<bool()>& done, int maxFrames) {
  // The condition is tested before each step, so one that already holds costs no frames.
  for (int i = 0; i < maxFrames && !done(); ++i) frames(1);
  return done();
}

platform::UiRect WindowTest::rectOf(const std::string& path) {
  platform::GameObject* o = engine().find(path);
  EXPECT_NE(o, nullptr) << path;
  return o ? platform::RectLayout::screenRectOf(*o, engine().input().screenSize())
           : platform::UiRect{};
}

void WindowTest::click(platform::Vec2 at) {
  // Both events are queued at once, so the next frame finds the press and the release in that
  // order.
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

void WindowTest::clickCentreOf(const std::string& path) {
  platform::UiRect r = rectOf(path);
  click({r.x + r.width / 2, r.y + r.height / 2});
}

Shot WindowTest::screenshot(const std::string& name) {
  std::string path = (folder.path() / (name + ".png")).string();
  frontEnd.render(engine());
  std::string error;
  EXPECT_TRUE(frontEnd.saveScreenshot(path, error)) << error;
  return loadShot(path);
}

int WindowTest::count(const std::string& fragment) const {
  std::string text = log.str();
  int n = 0;
  // Searching again one character further on counts overlapping matches: "aa" is found twice in
  // "aaa".
  for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
    ++n;
  return n;
}

}  // namespace windowtest
