#include "app/session.h"

#include <cstdio>
#include <ostream>

#include "app/bot/autoplay_bot.h"
#include "platform/app/data_dirs.h"
#include "platform/log/log.h"
#include "services/fps_reader.h"

namespace sniper {

using namespace platform;

int openSession(const RunOptions& options, const SceneRegistrar& registerScenes, bool headless,
                Session& session, std::ostream& out, std::ostream& err) {
  if (options.inputScript) {
    std::string error;
    auto script = loadInputScript(*options.inputScript, error);
    if (!script) {
      err << "sniper: " << error << '\n';
      return 2;
    }
    session.player.emplace(std::move(*script));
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
  eo.headless = headless;

  session.engine = std::make_unique<Engine>(eo);
  Engine& engine = *session.engine;
  engine.log().startCapture();
  registerScenes(engine);
  bool loaded = options.scene.empty() ? engine.scenes().loadNow(0)
                                      : engine.scenes().loadNow(options.scene);
  printLogLines(engine.log(), 0, out);
  if (!loaded) {
    err << "sniper: " << engine.scenes().lastError() << '\n';
    return 1;
  }
  if (options.autoplay) addAutoplayBot(engine);
  return 0;
}

void printLogLines(Log& log, std::int64_t frame, std::ostream& out) {
  for (const LogLine& line : log.captured())
    out << "[frame " << frame << "] " << logLevelLetter(line.level) << ' '
        << escapeControl(line.text) << '\n';
  log.clearCapture();
}

std::string fixed2(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

void printRunSummary(const RunOptions& options, Engine& engine, std::int64_t frames,
                     const FrameStats& stats, std::ostream& out) {
  out << "Ran " << frames << " frames in scene '" << engine.scenes().activeName() << "': "
      << fixed2(engine.time().time) << " s of game time, " << fixed2(engine.time().unscaledTime)
      << " s of real time, seed " << options.seed << '\n';
  if (options.stats && stats.frames > 0)
    out << "Frame time: mean " << fixed2(stats.meanMs()) << " ms, worst "
        << fixed2(stats.worstMs) << " ms over " << stats.frames << " frames\n";
  if (options.stats)
    if (const FPSReader* fps = FPSReader::_Instance.get())
      out << "AvgFPS: " << fps->AvgFPS << "\n";
}

}  // namespace sniper
