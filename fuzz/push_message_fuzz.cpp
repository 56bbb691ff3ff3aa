// Arbitrary bytes as a pushed message file: it is a message or refused with a reason, never a
// crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "services/push_inbox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  sniper::PushMessage message;
  std::string why;
  if (!sniper::parsePushMessage(text, message, why) && why.empty()) __builtin_trap();
  return 0;
}
