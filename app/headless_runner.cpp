/*
 * Steps the engine frame by frame until the frame limit, a quit or a stop signal, then prints the
 * summary and closes the session. A negative frame limit means no limit.
 */
#include "app/headless_runner.h"

#include <chrono>
#include <ostream>

#include "app/session.h"
#include "app/stop_signals.h"

namespace sniper {

int runHeadless(const RunOptions& options, const SceneRegistrar& registerScenes, std::ostream& out,
                std::ostream& err) {
  Session session;
  if (int code = openSession(options, registerScenes, false, session, out, err)) return code;
  platform::Engine& engine = *session.engine;

  StopSignals signals;
  FrameStats stats;
  std::int64_t frame = 0;
  while ((options.frames < 0 || frame < options.frames) && !StopSignals::requested()) {
    ++frame;
    // Input goes in before the step, so it acts in the same frame; a quit is honoured only after
    // that frame has been played.
    bool quit = session.player && session.player->apply(frame, engine.input());
    const double seconds = session.frameSeconds(frame, kHeadlessFrameSeconds);
    // Only the step is timed, not the input or the printing.
    auto start = std::chrono::steady_clock::now();
    engine.step(seconds);
    auto end = std::chrono::steady_clock::now();
    stats.add(std::chrono::duration<double, std::milli>(end - start).count());
    printLogLines(engine.log(), frame, out);
    if (!session.afterFrame(frame, seconds, err)) return 1;
    if (quit || engine.app().quitRequested()) break;
  }
  if (int signal = StopSignals::requested())
    out << "Stopped by " << StopSignals::name(signal) << " at the end of frame " << frame << '\n';
  printRunSummary(options, engine, frame, stats, out);
  return session.finish(frame, err);
}

}  // namespace sniper
