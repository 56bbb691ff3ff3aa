// Arbitrary bytes as an input script: parsing gives a script or an error naming the line, and
// playing what parsed into the input model never crashes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/input_script.h"
#include "platform/input/input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto script = sniper::parseInputScript(text, "fuzz.txt", error);
  if (!script) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  platform::Input input;
  sniper::InputPlayer player(std::move(*script));
  for (std::int64_t frame = 1; frame <= 120; ++frame) {
    if (player.apply(frame, input)) break;
    input.snapshot();
  }
  return 0;
}
