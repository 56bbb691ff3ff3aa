/*
 * Refuses windowed runs in a build without a window, returning exit code 1.
 */
#include <ostream>

#include "app/window.h"

namespace sniper {

int runWindowed(const RunOptions&, const SceneRegistrar&, std::ostream&, std::ostream& err) {
  err << "sniper: this build has no window front end; run it with --headless\n";
  return 1;
}

}  // namespace sniper
