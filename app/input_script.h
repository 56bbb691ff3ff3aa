// Input scripts: recorded or hand-written player input for headless runs.
//
// One event a line, applied just before the numbered frame (frames count from 1):
//   120 key Space down        120 axis MX 0.25        130 pointer 640 360
//   130 click 640 360         900 quit                # comments and blank lines
//   1 screen 1280 720         (the window's size in pixels, which the interface lays out in)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input.h"

namespace sniper {

struct InputEvent {
  enum class Kind { Key, Axis, Pointer, Click, Screen, Quit };
  std::int64_t frame = 0;
  Kind kind = Kind::Key;
  platform::Key key = platform::Key::A;
  bool down = false;
  std::string axis;
  float x = 0, y = 0;  // axis value in x; pointer and click position, screen size in pixels
};

struct InputScript {
  std::vector<InputEvent> events;  // sorted by frame, file order within a frame
};

// Parses a script; on failure returns nothing and sets `error` to "NAME:LINE: what".
std::optional<InputScript> parseInputScript(std::string_view text, std::string_view name,
                                            std::string& error);
std::optional<InputScript> loadInputScript(const std::string& path, std::string& error);

// Feeds the events of one frame into the input model; returns true when one says quit.
class InputPlayer {
 public:
  explicit InputPlayer(InputScript script) : script_(std::move(script)) {}
  bool apply(std::int64_t frame, platform::Input& input);

 private:
  InputScript script_;
  std::size_t next_ = 0;
};

}  // namespace sniper
