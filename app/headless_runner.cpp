#include "app/headless_runner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>

#include "app/input_script.h"
#include "platform/app/data_dirs.h"
#include "platform/log/log.h"

namespace sniper {

using namespace platform;

namespace {

void printLogLines(Log& log, std::int64_t frame, std::ostream& out) {
  for (const LogLine& line : log.captured())
    out << "[frame " << frame << "] " << logLevelLetter(line.level) << ' '
        << escapeControl(line.text) << '\n';
  log.clearCapture();
}

struct FrameStats {
  double totalMs = 0;
  double worstMs = 0;
  std::int64_t frames = 0;
  void add(double ms) {
    totalMs += ms;
    worstMs = std::max(worstMs, ms);
    ++frames;
  }
};

std::string fixed2(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

}  // namespace

int runHeadless(const RunOptions& options, const SceneRegistrar& registerScenes,
                std::ostream& out, std::ostream& err) {
  std::optional<InputPlayer> player;
  if (options.inputScript) {
    std::string error;
    auto script = loadInputScript(*options.inputScript, error);
    if (!script) {
      err << "sniper: " << error << '\n';
      return 2;
    }
    player.emplace(std::move(*script));
  }

  std::error_code dirError;
  EngineOptions eo;
  eo.seed = options.seed;
  eo.dataDir = resolveDataDir(options.dataDir, &dirError);
  if (dirError) {
    err << "sniper: cannot use the data folder '" << eo.dataDir.string()
        << "': " << dirError.message() << '\n';
    return 1;
  }
  eo.assetsDir = resolveAssetsDir();
  eo.logToTerminal = options.verbose;
  eo.headless = true;

  Engine engine(eo);
  engine.log().startCapture();
  registerScenes(engine);
  bool loaded = options.scene.empty() ? engine.scenes().loadNow(0)
                                      : engine.scenes().loadNow(options.scene);
  printLogLines(engine.log(), 0, out);
  if (!loaded) {
    err << "sniper: " << engine.scenes().lastError() << '\n';
    return 1;
  }

  FrameStats stats;
  std::int64_t frame = 0;
  while (options.frames < 0 || frame < options.frames) {
    ++frame;
    bool quit = player && player->apply(frame, engine.input());
    auto start = std::chrono::steady_clock::now();
    engine.step(kHeadlessFrameSeconds);
    auto end = std::chrono::steady_clock::now();
    stats.add(std::chrono::duration<double, std::milli>(end - start).count());
    printLogLines(engine.log(), frame, out);
    if (quit || engine.app().quitRequested()) break;
  }

  out << "Ran " << frame << " frames in scene '" << engine.scenes().activeName() << "': "
      << fixed2(engine.time().time) << " s of game time, " << fixed2(engine.time().unscaledTime)
      << " s of real time, seed " << options.seed << '\n';
  if (options.stats && stats.frames > 0)
    out << "Frame time: mean " << fixed2(stats.totalMs / static_cast<double>(stats.frames))
        << " ms, worst " << fixed2(stats.worstMs) << " ms over " << stats.frames << " frames\n";
  return 0;
}

}  // namespace sniper
