#include "app/headless_runner.h"

#include <chrono>
#include <ostream>

#include "app/session.h"

namespace sniper {

int runHeadless(const RunOptions& options, const SceneRegistrar& registerScenes,
                std::ostream& out, std::ostream& err) {
  Session session;
  if (int code = openSession(options, registerScenes, true, session, out, err)) return code;
  platform::Engine& engine = *session.engine;

  FrameStats stats;
  std::int64_t frame = 0;
  while (options.frames < 0 || frame < options.frames) {
    ++frame;
    bool quit = session.player && session.player->apply(frame, engine.input());
    const double seconds = session.frameSeconds(frame, kHeadlessFrameSeconds);
    auto start = std::chrono::steady_clock::now();
    engine.step(seconds);
    auto end = std::chrono::steady_clock::now();
    stats.add(std::chrono::duration<double, std::milli>(end - start).count());
    printLogLines(engine.log(), frame, out);
    if (!session.afterFrame(frame, seconds, err)) return 1;
    if (quit || engine.app().quitRequested()) break;
  }
  printRunSummary(options, engine, frame, stats, out);
  return session.finish(frame, err);
}

}  // namespace sniper
