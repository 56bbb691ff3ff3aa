#include "app/session.h"

#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "app/assets_location.h"
#include "app/bot/autoplay_bot.h"
#include "app/build_info.h"
#include "app/product.h"
#include "app/settings/run_settings.h"
#include "core/game_settings.h"
#include "core/global_scripts.h"
#include "core/pref_keys.h"
#include "core/settings_file.h"
#include "platform/app/data_dirs.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "services/ad_service.h"
#include "services/ads_test_panel.h"
#include "services/fps_reader.h"

namespace sniper {

using namespace platform;

namespace {

// A run named its own data folder (the command line or $SNIPER_DATA_DIR): everything it writes
// stays in that folder, so tests and experiments never touch the player's real ones. Otherwise
// the log goes where the desktop keeps logs.
bool resolveRunFolders(const RunOptions& options, EngineOptions& eo, std::string& error) {
  std::error_code ec;
  eo.dataDir = resolveDataDir(kProduct, options.dataDir, &ec);
  if (ec) {
    error = "cannot use the data folder '" + eo.dataDir.string() + "': " + ec.message();
    return false;
  }
  const char* envData = std::getenv("SNIPER_DATA_DIR");
  eo.logFile = eo.dataDir / kLogFileName;
  if (options.dataDir || (envData && *envData)) return true;
  std::filesystem::path state = resolveStateDir(kProduct, &ec);
  // A state folder that cannot be written costs only the log file: it then stays in the data one.
  if (!ec) eo.logFile = state / kLogFileName;
  return true;
}

}  // namespace

std::string runStartLine(const RunOptions& options, bool headless) {
  return std::string("Run started: sniper ") + kBuildVersion + " (" + kBuildCommit + "), " +
         (headless ? "headless" : "window") + ", scene '" +
         (options.scene.empty() ? std::string("first of the build list") : options.scene) +
         "', seed " + std::to_string(options.seed);
}

int openSession(const RunOptions& options, const SceneRegistrar& registerScenes, bool window,
                Session& session, std::ostream& out, std::ostream& err) {
  if (options.inputScript) {
    std::string error;
    auto script = loadInputScript(*options.inputScript, error);
    if (!script) {
      err << "sniper: " << escapeControl(error) << '\n';
      return 2;
    }
    session.player.emplace(std::move(*script));
  }
  if (options.replay) {
    std::string error;
    auto script = parseInputScript(options.replay->inputScript, "the replay's input", error);
    if (!script) {
      err << "sniper: " << error << '\n';
      return 1;
    }
    session.player.emplace(std::move(*script));
  }

  std::optional<std::filesystem::path> assets = findGameAssets();
  if (!assets) {
    err << "sniper: " << missingAssetsMessage() << '\n';
    return 1;
  }
  EngineOptions eo;
  std::string dirError;
  if (!resolveRunFolders(options, eo, dirError)) {
    err << "sniper: " << escapeControl(dirError) << '\n';
    return 1;
  }
  eo.seed = options.seed;
  eo.assetsDir = *assets;
  eo.logToTerminal = options.verbose;
  // A fixed-step window run waits for pictures as a headless run does, so the two log alike.
  eo.headless = !window || options.fixedStep;
  // Links open in the player's browser only when a person is at the window: scripted and
  // replayed runs record them.
  eo.openUrlsForReal = window && !options.fixedStep && !options.replay;
  eo.endsWithProcess = options.endsProcess;

  // A second copy on the same folder plays on but saves nothing, so neither copy's progress
  // is written over by the other's.
  std::string lockError;
  const DataFolderLock::Result lock = session.dataLock.take(eo.dataDir, kProduct, lockError);
  if (lock == DataFolderLock::Result::HeldByAnother)
    err << "sniper: another copy of the game is using the data folder '"
        << escapeControl(eo.dataDir.string()) << "'; this copy runs without saving progress\n";

  session.engine = std::make_unique<Engine>(eo);
  Engine& engine = *session.engine;
  engine.log().fileOnly(runStartLine(options, !window));
  engine.log().startCapture();
  std::unique_ptr<PrefStore> settingsFile = openSettingsFile(options, engine.log(), &eo.dataDir);
  engine.log().fileOnly("Settings: " + settingsFile->path().string());
  const Settings stored = readSettings(*settingsFile, engine.log());
  // A replay plays with the settings it was recorded with (ReplayCheck::begin).
  engine.module<GameSettings>().start(stored, withRunOptions(stored, options),
                                      options.replay ? nullptr : std::move(settingsFile));
  if (lock == DataFolderLock::Result::HeldByAnother) engine.prefs().disableSaving();
  if (lock == DataFolderLock::Result::Failed)
    engine.log().warning("Data folder: " + lockError + "; two copies of the game could share it");
  // The ad provider starts from the player's stored choice; the consent screens change it.
  if (engine.prefs().getInt(prefkeys::ConsentAd, 0) == 1)
    engine.module<AdService>().setPlayerConsent(true);
  if (options.adsTest) addAdsTestPanel(engine);
  if (options.replay) {
    session.replay = std::make_unique<ReplayCheck>(*options.replay);
    session.replay->begin(engine);
  }
  if (options.record) {
    std::string error;
    session.recorder = ReplayRecorder::open(*options.record, error);
    if (!session.recorder) {
      err << "sniper: " << error << '\n';
      return 1;
    }
    session.recorder->begin(
        {options.seed, options.scene, options.autoplay, options.recordEvery, options.mission},
        engine);
  }
  registerScenes(engine);
  if (options.mission >= 0) GlobalScripts::CurrLevelIndex = options.mission;
  bool loaded =
      options.scene.empty() ? engine.scenes().loadNow(0) : engine.scenes().loadNow(options.scene);
  printLogLines(engine.log(), 0, out);
  if (!loaded) {
    err << "sniper: " << escapeControl(engine.scenes().lastError()) << '\n';
    return 1;
  }
  if (options.autoplay) addAutoplayBot(engine);
  if (session.recorder) session.recorder->afterLoad(engine);
  if (session.replay) {
    std::string report;
    if (!session.replay->check(0, engine, report)) {
      err << "sniper: " << report << '\n';
      return 1;
    }
  }
  return 0;
}

double Session::frameSeconds(std::int64_t frame, double measured) const {
  return replay ? replay->frameSeconds(frame) : measured;
}

bool Session::afterFrame(std::int64_t frame, double seconds, std::ostream& err) {
  if (recorder) recorder->afterFrame(frame, seconds, *engine);
  if (!replay) return true;
  std::string report;
  if (replay->check(frame, *engine, report)) return true;
  err << "sniper: " << report << '\n';
  return false;
}

int Session::finish(std::int64_t frame, std::ostream& err) {
  std::string error;
  if (recorder && !recorder->finish(frame, *engine, error)) {
    err << "sniper: " << error << '\n';
    return 1;
  }
  if (replay && !replay->endedWhereRecorded(frame, error)) {
    err << "sniper: " << error << '\n';
    return 1;
  }
  return 0;
}

void printLogLines(Log& log, std::int64_t frame, std::ostream& out) {
  log.drainCapture([&](LogLevel level, std::string_view text) {
    out << "[frame " << frame << "] " << logLevelLetter(level) << ' ';
    if (needsEscape(text)) out << escapeControl(text);
    else out << text;
    out << '\n';
  });
}

std::string fixed2(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

void printRunSummary(const RunOptions& options, Engine& engine, std::int64_t frames,
                     const FrameStats& stats, std::ostream& out) {
  out << "Ran " << frames << " frames in scene '" << engine.scenes().activeName()
      << "': " << fixed2(engine.time().time) << " s of game time, "
      << fixed2(engine.time().unscaledTime) << " s of real time, seed " << options.seed << '\n';
  if (options.stats && stats.frames > 0)
    out << "Frame time: mean " << fixed2(stats.meanMs()) << " ms, worst " << fixed2(stats.worstMs)
        << " ms over " << stats.frames << " frames\n";
  if (options.stats)
    if (const FPSReader* fps = FPSReader::_Instance.get()) out << "AvgFPS: " << fps->AvgFPS << "\n";
}

}  // namespace sniper
