// Screenshots the game asks for: a request names the PNG file to write; the window front end
// captures the next frame it draws into that file and reports back. Without a front end that
// can capture (headless runs), a request fails at the end of its frame, so the game's code runs
// the same either way.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/module.h"

namespace platform {

struct ScreenshotResult {
  std::uint64_t serial = 0;  // 0: nothing finished yet; grows with every finished request
  std::filesystem::path file;
  bool saved = false;
  std::string error;  // set when not saved
};

class Screenshots : public EngineModule {
 public:
  using EngineModule::EngineModule;

  // Set by a front end that can capture its frames.
  void setCaptureAvailable(bool available) { captureAvailable_ = available; }

  // Asks for the next drawn frame in `file`; a request made while another waits replaces it.
  void request(std::filesystem::path file) { pending_ = std::move(file); }
  // The file the front end should write after drawing, if any.
  const std::optional<std::filesystem::path>& pending() const { return pending_; }
  // The front end's report for the pending request.
  void finish(bool saved, std::string error = {});

  const ScreenshotResult& lastResult() const { return last_; }

  void frameEnd() override;

 private:
  bool captureAvailable_ = false;
  std::optional<std::filesystem::path> pending_;
  ScreenshotResult last_;
};

}  // namespace platform
