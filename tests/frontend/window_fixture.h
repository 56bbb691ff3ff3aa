// The real window for the front end's tests: a session of the game opened on it and stepped with
// fixed frames as the window's own loop steps it, clicks sent as the window system sends them,
// and screenshots read back as pixels. Also the program itself run in the window.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/frontend/front_end.h"
#include "app/headless_runner.h"
#include "app/session.h"
#include "platform/math/vec.h"
#include "platform/ui/ui_rect.h"
#include "support/temp_folder.h"

namespace windowtest {

struct Rgb {
  int r, g, b;
};

// A screenshot, three bytes a pixel from the top row down; empty when it could not be read.
struct Shot {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  Rgb at(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
  }
  // The share of pixels that differ clearly from `other`'s (all of them when the sizes differ).
  double changedFrom(const Shot& other) const;
};

Shot loadShot(const std::string& path);

// Each channel of `got` within `tolerance` of `want`'s.
::testing::AssertionResult near(Rgb got, Rgb want, int tolerance);

struct Output {
  int code = -1;
  std::string text;  // standard output and error together
};

// Runs the game's program with `args` (words as a shell reads them), `env` put before it.
Output runProgram(const std::string& args, const std::string& env = "");

// One window and one session per test. A test's SetUp calls open() with the run it wants; the
// session's data folder is inside the test's own folder.
class WindowTest : public ::testing::Test {
 protected:
  void open(sniper::RunOptions run);

  platform::Engine& engine() { return *session.engine; }

  // Steps `n` frames: the window's events, one fixed step, the log lines, the picture.
  void frames(int n);
  // The object at `path` exists and is active in the hierarchy.
  bool shown(const std::string& path);
  // Steps frames until `done`, at most `maxFrames`; whether it came.
  bool waitFor(const std::function<bool()>& done, int maxFrames);

  // Where the widget at `path` is on the screen (empty, with a failure, when there is none).
  platform::UiRect rectOf(const std::string& path);
  // A left button press and release at `at`, queued for the next frame.
  void click(platform::Vec2 at);
  void clickCentreOf(const std::string& path);

  // Draws the current state and reads it back; the PNG is kept in the test's folder as `name`.
  Shot screenshot(const std::string& name);

  // How many times `fragment` appears in the log so far.
  int count(const std::string& fragment) const;

  testsupport::TempFolder folder{"sniper-window"};
  sniper::frontend::FrontEnd frontEnd;
  sniper::Session session;
  std::ostringstream log;
  std::int64_t frame = 0;
};

}  // namespace windowtest
