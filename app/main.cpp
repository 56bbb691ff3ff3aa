// The `sniper` program: plays the game in a window or headless, and checks scene files.
#include <iostream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/game_scenes.h"
#include "app/headless_runner.h"
#include "app/process_heap.h"
#include "app/replay/replay_command.h"
#include "app/window.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  sniper::ParseResult parsed = sniper::parseCommandLine(args);
  if (!parsed.commandLine) {
    std::cerr << sniper::usageErrorLine(parsed.error);
    return 2;
  }
  sniper::CommandLine& cl = *parsed.commandLine;
  cl.run.endsProcess = true;
  // Only the commands that build scenes fill megabytes; the first touch of a huge page would
  // cost the others more than all their memory.
  if (cl.command != sniper::Command::Help && cl.command != sniper::Command::Version)
    sniper::prepareProcessHeap();
  switch (cl.command) {
    case sniper::Command::Help: std::cout << sniper::helpText(cl.helpFor); return 0;
    case sniper::Command::Version: std::cout << sniper::versionText(); return 0;
    case sniper::Command::Check: return sniper::runCheck(cl.checkPaths, std::cout, std::cerr);
    case sniper::Command::Replay:
      return sniper::runReplay(cl.replayPath, cl.replayWindow, sniper::registerGameScenes,
                               sniper::runWindowed, std::cout, std::cerr);
    case sniper::Command::Run:
      if (cl.run.headless)
        return sniper::runHeadless(cl.run, sniper::registerGameScenes, std::cout, std::cerr);
      return sniper::runWindowed(cl.run, sniper::registerGameScenes, std::cout, std::cerr);
  }
  return 0;
}
