// `runWindowed` of a build with the window front end: loads the front end's module and hands it
// the run. The module's place is fixed relative to the program itself (never the working folder,
// a library search path or the environment), so nothing from outside chooses what code runs.
#include <dlfcn.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "app/build_info.h"
#include "app/window.h"
#include "app/window_module.h"
#include "platform/app/data_dirs.h"

namespace sniper {

namespace {

std::string loadError() {
  const char* text = ::dlerror();
  return text ? text : "unknown error";
}

}  // namespace

int runWindowed(const RunOptions& options, const SceneRegistrar& registerScenes, std::ostream& out,
                std::ostream& err) {
  const std::filesystem::path exeDir = platform::executableDir();
  if (exeDir.empty()) {
    err << "sniper: cannot find the program's own folder to load the window front end; run it "
           "with --headless\n";
    return 1;
  }
  const std::filesystem::path module = (exeDir / kWindowModuleFromBin).lexically_normal();
  // Loaded for the rest of the process: the window's libraries keep threads and handlers that
  // outlive the run, so the module is never closed.
  void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    err << "sniper: cannot load the window front end '" << module.string() << "': " << loadError()
        << "; run it with --headless\n";
    return 1;
  }
  auto* entry = reinterpret_cast<WindowEntry*>(::dlsym(handle, kWindowEntry));
  if (!entry) {
    err << "sniper: the window front end '" << module.string() << "' is broken: " << loadError()
        << "; run it with --headless\n";
    return 1;
  }
  // Before the entry runs: a module of another build would take the program's types with
  // another layout, and crash where it should have said so.
  auto* identity = reinterpret_cast<WindowIdentity*>(::dlsym(handle, kWindowIdentity));
  const std::string ours = windowBuildIdentity();
  if (!identity || ours != identity()) {
    err << "sniper: the window front end '" << module.string() << "' is from another build ("
        << (identity ? identity() : "it does not say which") << ", the program is " << ours
        << "); run it with --headless\n";
    return 1;
  }
  return entry(options, registerScenes, out, err);
}

}  // namespace sniper
