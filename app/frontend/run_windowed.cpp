// `sniper run` in a window: the same session as a headless run, stepped by the real clock (or
// by fixed 1/60 s frames with --fixed-step), drawn and played every frame.
#include <algorithm>
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>

#include "app/frontend/front_end.h"
#include "app/session.h"
#include "app/settings/run_settings.h"
#include "app/window_module.h"
#include "core/game_settings.h"
#include "platform/log/log.h"
#include "platform/render/screenshots.h"

namespace sniper {

namespace {

// Longer frames (a stall, a dragged window) count as this much, so the game never leaps.
constexpr double kMaxFrameSeconds = 0.25;

using Clock = std::chrono::steady_clock;

frontend::FrontEndOptions frontEndOptions(const RunOptions& o, const Settings& s) {
  frontend::FrontEndOptions f;
  f.display.width = s.width;
  f.display.height = s.height;
  f.display.fullscreen = s.windowMode != WindowMode::Windowed;
  f.display.exclusive = s.windowMode == WindowMode::Fullscreen;
  f.display.vsync = s.vsync;
  f.aim.sensitivity = s.mouseSensitivity;
  f.aim.invertY = s.invertY;
  f.sticks.deadZone = s.stickDeadZone;
  f.sticks.curve = s.stickCurve;
  f.sticks.invertY = s.invertY;
  f.mute = o.mute;
  return f;
}

// The window's mode and size as the player left them.
void rememberWindowOf(frontend::FrontEnd& frontEnd, const RunOptions& options,
                      GameSettings& settings) {
  SDL_Window* window = frontEnd.display().window();
  if (!window) return;
  const Uint32 flags = SDL_GetWindowFlags(window);
  WindowMode mode = WindowMode::Windowed;
  if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP)
    mode = WindowMode::Borderless;
  else if (flags & SDL_WINDOW_FULLSCREEN) mode = WindowMode::Fullscreen;
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  rememberWindow(options, mode, width, height, settings);
}

// The screenshot the game asked for this frame, from the frame just drawn.
void takeRequestedScreenshot(frontend::FrontEnd& frontEnd, platform::Engine& engine) {
  auto& shots = engine.module<platform::Screenshots>();
  if (!shots.pending()) return;
  std::string error;
  bool saved = frontEnd.saveScreenshot(shots.pending()->string(), error);
  shots.finish(saved, error);
}

void printWindowStats(const FrameStats& stats, std::ostream& out) {
  if (stats.frames == 0 || stats.meanMs() <= 0) return;
  out << "Frames per second: " << fixed2(1000.0 / stats.meanMs()) << '\n';
}

int runInWindow(const RunOptions& options, const SceneRegistrar& registerScenes, std::ostream& out,
                std::ostream& err) {
  frontend::FrontEnd frontEnd;
  bool noDisplay = false;
  // The window opens before the session's log exists. A broken file that this first reading
  // sets aside is said in that log below: the session's own reading finds no file any more.
  // (Broken values it says itself, so those lines are not passed on.)
  platform::Log settingsLog;
  settingsLog.startCapture();
  const Settings settings = settingsForRun(options, settingsLog);
  if (!frontEnd.open(frontEndOptions(options, settings), err, noDisplay)) return 1;

  Session session;
  if (int code = openSession(options, registerScenes, true, session, out, err)) return code;
  platform::Engine& engine = *session.engine;
  for (const platform::LogLine& line : settingsLog.captured())
    if (line.text.starts_with("prefs: ")) engine.log().write(line.level, line.text);
  engine.module<platform::Screenshots>().setCaptureAvailable(true);

  FrameStats stats;
  std::int64_t frame = 0;
  Clock::time_point last = Clock::now();
  while (options.frames < 0 || frame < options.frames) {
    ++frame;
    Clock::time_point start = Clock::now();
    // A replay feeds the game the recorded input alone: what the devices said is dropped.
    std::optional<platform::Input> replayed;
    if (session.replay) replayed = engine.input();
    bool open = frontEnd.beginFrame(engine);
    if (replayed) engine.input() = *replayed;
    bool quit = session.player && session.player->apply(frame, engine.input());
    double real = std::chrono::duration<double>(start - last).count();
    last = start;
    const double seconds = session.frameSeconds(
        frame, options.fixedStep ? kHeadlessFrameSeconds : std::clamp(real, 0.0, kMaxFrameSeconds));
    engine.step(seconds);
    printLogLines(engine.log(), frame, out);
    if (!session.afterFrame(frame, seconds, err)) return 1;
    frontEnd.endFrame(engine);
    takeRequestedScreenshot(frontEnd, engine);
    frontEnd.present();
    stats.add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (!open || quit || engine.app().quitRequested()) break;
  }

  int code = 0;
  if (options.screenshot) {
    std::string error;
    frontEnd.render(engine);
    if (!frontEnd.saveScreenshot(*options.screenshot, error)) {
      err << "sniper: " << error << '\n';
      code = 1;
    }
  }
  printRunSummary(options, engine, frame, stats, out);
  if (options.stats) printWindowStats(stats, out);
  rememberWindowOf(frontEnd, options, engine.module<GameSettings>());
  if (int finished = session.finish(frame, err)) return finished;
  return code;
}

}  // namespace

}  // namespace sniper

// What the program calls once it has loaded this module (see app/window_module.h).
extern "C" int sniper_window_run(const sniper::RunOptions& options,
                                 const sniper::SceneRegistrar& registerScenes, std::ostream& out,
                                 std::ostream& err) {
  return sniper::runInWindow(options, registerScenes, out, err);
}
static_assert(std::is_same_v<decltype(sniper_window_run), sniper::WindowEntry>);

// The build this module is, which the program checks before the entry above runs.
extern "C" const char* sniper_window_identity() {
  static const std::string identity = sniper::windowBuildIdentity();
  return identity.c_str();
}
static_assert(std::is_same_v<decltype(sniper_window_identity), sniper::WindowIdentity>);
