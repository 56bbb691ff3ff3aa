// PLATFORM_ASSERT: the engine's check of its own invariants, in every build.
//
// For what can only be false through a fault in the engine itself (a list that must hold an
// entry, an index that must be in range), never for outside input: bad files and bad scene
// content get an error line and go on. A broken invariant stops the program at once with the
// condition, the reason and the place, rather than running on into undefined behaviour.
#pragma once

namespace platform::detail {

[[noreturn]] void assertionFailed(const char* condition, const char* why, const char* file,
                                  int line);

}  // namespace platform::detail

#define PLATFORM_ASSERT(condition, why)                                         \
  do {                                                                          \
    if (!(condition)) [[unlikely]]                                              \
      ::platform::detail::assertionFailed(#condition, why, __FILE__, __LINE__); \
  } while (false)
