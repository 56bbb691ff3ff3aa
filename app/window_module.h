// The window front end is a module of its own (SDL2, OpenGL, sound), loaded only when a window
// is asked for, so that headless runs, checks and replays never map the window's libraries. Both
// sides are built from the same tree by the same compiler, so the entry takes the program's own
// types; a module from another build (a hand-mixed install) is turned away before its entry runs.
#pragma once

#include <iosfwd>
#include <string>

#include "app/build_info.h"
#include "app/cli.h"
#include "app/headless_runner.h"
#include "platform/engine/engine.h"

namespace sniper {

using WindowEntry = int(const RunOptions& options, const SceneRegistrar& registerScenes,
                        std::ostream& out, std::ostream& err);

// The one symbol the program looks up in the module, an extern "C" function of that type.
inline constexpr const char* kWindowEntry = "sniper_window_run";

// The module's build, an extern "C" function of this type: the program runs the module only when
// it says the same as the program's own `windowBuildIdentity()`.
using WindowIdentity = const char*();
inline constexpr const char* kWindowIdentity = "sniper_window_identity";

namespace {

// What a program and a module must share to run together: the version, the compiler and the
// checks built in (which change the library's own layouts), and the sizes of the types the module
// takes from the program, which move with most changes of their members between two versions.
// Each side computes it in its own code (internal linkage), so neither can read the other's.
inline std::string windowBuildIdentity() {
  std::string id = std::string("sniper ") + kBuildVersion + "; " + __VERSION__;
#ifdef NDEBUG
  id += "; unchecked";
#else
  id += "; checked";
#endif
#ifdef _GLIBCXX_DEBUG
  id += "; debug library";
#endif
#ifdef __SANITIZE_ADDRESS__
  id += "; address checks";
#endif
  id += "; sizes " + std::to_string(sizeof(RunOptions)) + '/' +
        std::to_string(sizeof(platform::Engine)) + '/' +
        std::to_string(sizeof(platform::GameObject)) + '/' +
        std::to_string(sizeof(platform::Component));
  return id;
}

}  // namespace

}  // namespace sniper
