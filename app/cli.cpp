/*
 * Turns the program's arguments into a CommandLine or an error text, and builds the help, version
 * and usage-error strings. parseCommandLine chooses the command from the first word and reads the
 * words of check and replay itself; for run it moves a Cursor along the words and lets
 * parseRunOption fill RunOptions. The first error ends parsing, and the result then holds no
 * command line, so half-filled options never reach the caller. The code prints nothing and opens
 * no file.
 */
#include "app/cli.h"

#include "app/build_info.h"
#include "platform/log/log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

namespace sniper {

namespace {

// The whole text as a number; a float must also be finite ("nan" and "inf" read as floats, and
// either would throw the aim off to infinity or not-a-number at the first mouse motion).
template <class T>
bool parseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // from_chars stops at the first character it cannot use: "12x" gives 12 with ptr short of end
  // and is refused, though out already holds 12. It takes no leading space or plus sign, and
  // reports a number too large for T through ec.
  if (ec != std::errc() || ptr != end || text.empty()) return false;
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
  return true;
}

// The place in the argument list: i is the word being read, and error is filled when a step
// returns false. It refers to args without copying, so the list must outlive it.
struct Cursor {
  const std::vector<std::string>& args;
  std::size_t i;
  std::string error;

  bool value(const std::string& flag, std::string& out) {
    // A next word starting with "--" counts as a missing value, so "--scene --mute" is an error. A
    // single dash passes: "--frames -1" gets its value and is then refused by the minimum of 0.
    if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
      error = "option '" + flag + "' needs a value";
      return false;
    }
    out = args[++i];
    return true;
  }
};

bool parseRunOption(Cursor& c, RunOptions& run) {
  // This stays bound to the option's own word after value() moves c.i on, so the error texts below
  // still name the option.
  const std::string& a = c.args[c.i];
  // Recorded before the name is checked; an unknown or badly used option fails the whole parse, so
  // its entry is dropped with the rest.
  run.given.insert(a);
  std::string v;
  auto number = [&](auto& out, auto min, const char* what) {
    if (!c.value(a, v)) return false;
    // The number is written before the range test, so "--width 10" sets 10 and then fails. Callers
    // pass min in the type of out, which keeps signed and unsigned from mixing; for the unsigned
    // seed, "-1" is already refused by parseNumber.
    if (!parseNumber(v, out) || out < min) {
      c.error = "option '" + a + "' needs " + what + ", not '" + v + "'";
      return false;
    }
    return true;
  };
  // Plain flags fall through to the last return, while options with a value return from their own
  // branch. The optional strings are read through v first, so they stay unset when the value is
  // missing; the comma expression makes the assignment count as true.
  if (a == "--headless") run.headless = true;
  else if (a == "--stats") run.stats = true;
  else if (a == "--mute") run.mute = true;
  else if (a == "--fullscreen") run.fullscreen = true;
  else if (a == "--verbose") run.verbose = true;
  else if (a == "--invert-y") run.invertY = true;
  else if (a == "--fixed-step") run.fixedStep = true;
  else if (a == "--autoplay") run.autoplay = true;
  else if (a == "--ads-test") run.adsTest = true;
  else if (a == "--sensitivity")
    return number(run.mouseSensitivity, 0.0f, "a number of at least 0");
  else if (a == "--scene") return c.value(a, run.scene);
  else if (a == "--mission") return number(run.mission, 0, "a mission number of at least 0");
  else if (a == "--frames") return number(run.frames, std::int64_t{0}, "a whole number of frames");
  else if (a == "--seed") return number(run.seed, std::uint64_t{0}, "a whole number");
  else if (a == "--width") return number(run.width, 64, "a width of at least 64");
  else if (a == "--height") return number(run.height, 64, "a height of at least 64");
  else if (a == "--data-dir") return c.value(a, v) && (run.dataDir = v, true);
  else if (a == "--input") return c.value(a, v) && (run.inputScript = v, true);
  else if (a == "--screenshot") return c.value(a, v) && (run.screenshot = v, true);
  else if (a == "--record") return c.value(a, v) && (run.record = v, true);
  else if (a == "--record-every") return number(run.recordEvery, 1, "a whole number of at least 1");
  else {
    // Stray words end here too: "run foo" reports 'foo' as an unknown option.
    c.error = "unknown option '" + a + "' for 'run'";
    return false;
  }
  return true;
}

}  // namespace

ParseResult parseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  // No arguments means play with the defaults of RunOptions; this test must come before args[0] is
  // read.
  if (args.empty()) {
    cl.command = Command::Run;
    return {cl, {}};
  }
  const std::string& first = args[0];
  if (first == "--help" || first == "-h" || first == "help") {
    cl.command = Command::Help;
    return {cl, {}};
  }
  if (first == "--version") {
    cl.command = Command::Version;
    return {cl, {}};
  }
  const auto isHelp = [](const std::string& a) { return a == "--help" || a == "-h"; };
  // Help is looked for before any option is parsed, so "run --bogus --help" shows the help of run
  // and not an error about --bogus.
  if ((first == "run" || first == "check" || first == "replay") && args.size() > 1 &&
      std::find_if(args.begin() + 1, args.end(), isHelp) != args.end()) {
    cl.command = Command::Help;
    cl.helpFor = first;
    return {cl, {}};
  }
  if (first == "check") {
    cl.command = Command::Check;
    for (std::size_t i = 1; i < args.size(); ++i) {
      if (args[i].rfind("--", 0) == 0)
        return {std::nullopt, "unknown option '" + args[i] + "' for 'check'"};
      // Paths are taken as given, without looking at the disk; with none, the list stays empty.
      cl.checkPaths.push_back(args[i]);
    }
    return {cl, {}};
  }
  if (first == "replay") {
    cl.command = Command::Replay;
    for (std::size_t i = 1; i < args.size(); ++i) {
      // The file and --window may come in either order. An empty replayPath means that no file has
      // been seen yet, which is how a second one is caught.
      if (args[i] == "--window") cl.replayWindow = true;
      else if (args[i].rfind("--", 0) == 0)
        return {std::nullopt, "unknown option '" + args[i] + "' for 'replay'"};
      else if (cl.replayPath.empty()) cl.replayPath = args[i];
      else return {std::nullopt, "'replay' takes one file, not also '" + args[i] + "'"};
    }
    if (cl.replayPath.empty()) return {std::nullopt, "'replay' needs a replay file"};
    return {cl, {}};
  }
  // `run` may be left out: a first word that is an option starts the options of run.
  const bool runNamed = first == "run";
  if (!runNamed && first.rfind("--", 0) != 0)
    return {std::nullopt, "unknown command '" + first + "'"};
  cl.command = Command::Run;
  Cursor c{args, runNamed ? 1u : 0u, {}};
  // The step passes the last word used: with "--frames 10 --mute", value() moves i from 0 to 1,
  // and the increment then lands on --mute at 2.
  for (; c.i < args.size(); ++c.i)
    if (!parseRunOption(c, cl.run)) return {std::nullopt, c.error};
  return {cl, {}};
}

namespace {

constexpr const char* kUsage = R"(Usage:
  sniper [run] [options]       play (in a window; --headless runs without one)
  sniper check [PATHS...]      check scene, template and build-list files
  sniper replay FILE [--window]   play a recorded run again and check it plays the same
  sniper --help | --version
  sniper run --help | sniper check --help | sniper replay --help
)";

// The defaults quoted here (seed 1, sensitivity 0.1, 60 frames) repeat the initialisers in
// RunOptions, and the names repeat the chain in parseRunOption, so a change there needs one here.
constexpr const char* kRunOptions = R"(Options of run:
  --headless           no window: fixed 1/60 s frames, as fast as the machine allows
  --scene NAME         start in this scene of the build list (default: the first)
  --frames N           stop after N frames
  --seed S             seed of the game's random numbers (default 1)
  --data-dir DIR       folder of progress, log and event log (default: $SNIPER_DATA_DIR,
                       else $XDG_DATA_HOME/sniper, else ~/.local/share/sniper)
  --input FILE         input script, applied before the numbered frames (one event a line:
                       "FRAME key NAME down|up", "FRAME axis NAME VALUE",
                       "FRAME pointer X Y", "FRAME click X Y", "FRAME quit")
  --stats              print frame-time statistics at the end
  --screenshot FILE    save the last frame as a PNG (window only)
  --mute               no sound
  --fullscreen, --width W, --height H   window size
  --sensitivity X      aim per pixel of mouse motion (default 0.1)
  --invert-y           moving the mouse up aims down
  --fixed-step         window: fixed 1/60 s frames as headless runs use, for comparisons
  --mission N          the mission the gameplay scene plays (from 0), as the level selection
                       would pick it
  --autoplay           a bot plays through the input model: in a mission it presses Play,
                       shoots the targets (enemies, fuel drums) and ends the run a few
                       seconds after the end dialog; started at the splash screen it taps
                       through the menus and shop and wins missions 0 to 9 in a row
  --record FILE        write the run to a replay file (see sniper replay --help)
  --record-every N     check the game's state every N frames of the replay (default 60)
  --ads-test           draw test adverts as closable panels and show the developer ads panel
  --verbose            echo the development log to the terminal
)";

constexpr const char* kReplayHelp = R"(sniper replay FILE [--window] - play a recorded run again

Plays a run recorded with `sniper run ... --record FILE`: the same seed, scene, starting
progress and every frame's input, headless (or in a window with --window), in a data folder of
its own. Every few frames the game's state is checked against the recording; the first frame and
the first value that differ are named, and the exit code is then 1. A replay recorded by another
version of the program says so.
)";

constexpr const char* kCheckHelp =
    R"(sniper check [PATHS...] - check scene, template and build-list files

Checks every scene, template and build list of the given files and folders (none given: the
game's assets folder), and the rules the shipped content must meet. Prints one line per problem,
or one summary line when there is none.
)";

constexpr const char* kEnvironment = R"(Environment:
  SNIPER_ASSETS_DIR    the game's assets folder (default: beside the program, else the
                       installed share/sniper)
  SNIPER_DATA_DIR      the data folder, as --data-dir
  XDG_DATA_HOME, XDG_STATE_HOME, XDG_CONFIG_HOME   where progress, the log and the settings
                       live (defaults ~/.local/share, ~/.local/state, ~/.config)
)";

constexpr const char* kExitCodes =
    "Exit codes: 0 success, 1 failure (check found problems, a scene failed), 2 bad "
    "arguments.\n";

}  // namespace

// An empty or unknown command name gets the program's full help.
std::string helpText(const std::string& command) {
  if (command == "check") return std::string(kCheckHelp) + "\n" + kExitCodes;
  if (command == "replay") return std::string(kReplayHelp) + "\n" + kExitCodes;
  if (command == "run")
    return std::string("sniper run [options] - play the game\n\n") + kRunOptions + "\n" +
           kEnvironment + "\n" + kExitCodes;
  return std::string("sniper - a single-player 3D sniper game\n\n") + kUsage + "\n" + kRunOptions +
         "\n" + kEnvironment + "\n" + kExitCodes;
}

std::string versionText() {
  return std::string("sniper ") + kBuildVersion + "\ncommit " + kBuildCommit + "\n";
}

std::string usageErrorLine(const std::string& error) {
  // Only the error is escaped; the closing newline is added afterwards and stays a real one.
  return "sniper: " + platform::escapeControl(error) + " (see sniper --help)\n";
}

}  // namespace sniper
