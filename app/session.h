// What a run of the game sets up before its first frame and reports after its last, shared by
// the headless runner and the window so that both start and end a run the same way.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/cli.h"
#include "app/headless_runner.h"
#include "app/input_script.h"
#include "app/replay/recorder.h"
#include "app/replay/replay_check.h"
#include "platform/app/data_lock.h"
#include "platform/engine/engine.h"

namespace sniper {

struct Session {
  // Held for the whole run; declared first so that it is let go after the engine's last save.
  platform::DataFolderLock dataLock;
  std::unique_ptr<platform::Engine> engine;
  std::optional<InputPlayer> player;  // set when the options name an input script or a replay
  std::unique_ptr<ReplayRecorder> recorder;  // --record
  std::unique_ptr<ReplayCheck> replay;       // `sniper replay`

  // The length to step frame `frame` by: the recorded one in a replay, else `measured`.
  double frameSeconds(std::int64_t frame, double measured) const;
  // After each frame's step: records it, or checks it against the replay. Returns false when
  // the replay diverged, which is said on `err` in one line.
  bool afterFrame(std::int64_t frame, double seconds, std::ostream& err);
  // After the last frame: ends the recording, or checks that the replay ended where the
  // recording did. Returns the exit code (0, or 1 with the reason on `err`).
  int finish(std::int64_t frame, std::ostream& err);
};

// Reads the input script, resolves the data folder, makes the engine, registers the scenes and
// loads the first one; the log lines of start-up are printed as frame 0. Returns 0 when the
// session is ready, otherwise the exit code (2 for a bad script, 1 for anything else) with the
// reason written to `err` in one line. `window`: the run draws in a window (on the real clock,
// or on the fixed step with --fixed-step).
int openSession(const RunOptions& options, const SceneRegistrar& registerScenes, bool window,
                Session& session, std::ostream& out, std::ostream& err);

// The line each run writes first to the log file: version, commit, window or headless, scene and
// seed, so that a player's log shows where each run starts.
std::string runStartLine(const RunOptions& options, bool headless);

// Prints the log lines captured since the last call, each with its frame number.
void printLogLines(platform::Log& log, std::int64_t frame, std::ostream& out);

struct FrameStats {
  double totalMs = 0;
  double worstMs = 0;
  std::int64_t frames = 0;
  void add(double ms) {
    totalMs += ms;
    worstMs = std::max(worstMs, ms);
    ++frames;
  }
  double meanMs() const { return frames > 0 ? totalMs / static_cast<double>(frames) : 0; }
};

std::string fixed2(double v);

// "Ran N frames in scene ..." and, with --stats, the frame-time line.
void printRunSummary(const RunOptions& options, platform::Engine& engine, std::int64_t frames,
                     const FrameStats& stats, std::ostream& out);

}  // namespace sniper
