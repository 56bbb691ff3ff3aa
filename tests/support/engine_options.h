// Engine options for a test engine that keeps its preferences, log and event log in `dir`
// (a test's own temporary folder).
#pragma once

#include <filesystem>

#include "platform/engine/engine.h"

namespace testsupport {

inline platform::EngineOptions optionsFor(const std::filesystem::path& dir) {
  platform::EngineOptions o;
  o.dataDir = dir;
  return o;
}

}  // namespace testsupport
