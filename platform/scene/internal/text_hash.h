// A hash of short texts (object paths, type names) for the loader's tables. Internal to
// platform/scene.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace platform::scene_internal {

// Eight bytes at a time, inline: a load hashes every path of every object once or twice and
// every component type it names, and the library's string hash is a call that goes a few bytes
// at a time.
inline std::uint64_t hashText(std::string_view text) {
  constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
  const char* p = text.data();
  std::size_t n = text.size();
  std::uint64_t h = n * kMul;
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    h = (h ^ word) * kMul;
    h ^= h >> 29;
  }
  std::uint64_t tail = 0;
  if (n > 0 && text.size() >= 8) {
    // The last eight bytes in one load, overlapping the words already mixed in: most paths and
    // names are longer than a word, and a loop over the few bytes left costs more.
    std::memcpy(&tail, text.data() + text.size() - 8, 8);
  } else {
    for (std::size_t i = 0; i < n; ++i)
      tail |= std::uint64_t(static_cast<unsigned char>(p[i])) << (8 * i);
  }
  h = (h ^ tail) * kMul;
  // A product's low bits see only the low bits of what was multiplied, and the tables take
  // the low bits: fold the high ones in.
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  return h ^ (h >> 33);
}

}  // namespace platform::scene_internal
