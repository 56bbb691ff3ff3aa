// The command line of the `sniper` program.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sniper {

enum class Command { Help, Version, Run, Check, Replay };

struct ReplayFile;

struct RunOptions {
  bool headless = false;
  std::string scene;         // empty: the first scene of the build list
  std::int64_t frames = -1;  // -1: until the game quits (or forever in a window)
  std::uint64_t seed = 1;
  std::optional<std::string> dataDir;
  std::optional<std::string> inputScript;
  std::optional<std::string> screenshot;
  bool stats = false;
  bool mute = false;
  bool fullscreen = false;
  bool verbose = false;  // also echo warnings and debug lines to stderr
  int width = 1280;
  int height = 720;
  float mouseSensitivity = 0.1f;  // aim axis units per pixel of mouse motion
  bool invertY = false;           // moving the mouse up aims down
  bool fixedStep = false;         // window: fixed 1/60 s frames instead of the real clock
  bool autoplay = false;          // the bot plays the mission
  bool adsTest = false;           // test adverts drawn as panels, and the developer ads panel
  int mission = -1;  // -1: the stored progress decides; else the gameplay scene plays it
  // Every option given on the command line ("--sensitivity", ...): those override the
  // settings file for this run only.
  std::set<std::string> given;
  std::optional<std::string> record;  // write the run to this replay file
  int recordEvery = 60;               // frames between two checkpoints of the game's state
  // Set by `sniper replay` (never by the parser): the recording this run plays and checks.
  const ReplayFile* replay = nullptr;
  // Set by the program (never by the parser): the process ends with this run, so the memory of
  // its objects is left to the exit (EngineOptions::endsWithProcess).
  bool endsProcess = false;
};

struct CommandLine {
  Command command = Command::Help;
  // With Help: the command whose help was asked for ("run", "check"), empty for the program's.
  std::string helpFor;
  RunOptions run;
  std::vector<std::string> checkPaths;
  std::string replayPath;     // `sniper replay FILE`
  bool replayWindow = false;  // ... --window: play it in a window
};

struct ParseResult {
  std::optional<CommandLine> commandLine;
  std::string error;  // one line, set when commandLine is empty
};

ParseResult parseCommandLine(const std::vector<std::string>& args);

// The line a usage error prints on standard error. Arguments reach the error as given, so the
// line escapes them: a newline or an escape sequence in one can neither split the line nor
// reach the terminal.
std::string usageErrorLine(const std::string& error);
// The program's help, or one command's ("run", "check") when `command` names it.
std::string helpText(const std::string& command = {});
std::string versionText();

}  // namespace sniper
