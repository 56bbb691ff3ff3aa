#include "platform/random/random.h"

#include <algorithm>

namespace platform {

namespace {

uint64_t splitmix64(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

constexpr uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::seed(uint64_t seed) {
  // splitmix64 never yields four zero words in a row, so the state is never all zero.
  for (uint64_t& word : state_) word = splitmix64(seed);
}

uint64_t Random::next() {
  const uint64_t result = rotl(state_[1] * 5, 7) * 9;
  const uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotl(state_[3], 45);
  return result;
}

uint32_t Random::below(uint32_t bound) {
  uint64_t m = (next() >> 32) * bound;
  auto low = static_cast<uint32_t>(m);
  if (low < bound) {
    const uint32_t threshold = static_cast<uint32_t>(-bound) % bound;
    while (low < threshold) {
      m = (next() >> 32) * bound;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<uint32_t>(m >> 32);
}

int Random::range(int min, int max) {
  if (max <= min) return min;
  // The span fits in 32 bits even for [INT_MIN, INT_MAX).
  const auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(static_cast<int64_t>(min) + below(span));
}

float Random::value() {
  // 2^24 equally likely values from 0 to 1 inclusive; the division is exact or correctly
  // rounded, and 16777215 / 16777215 is exactly 1.
  const auto top = static_cast<double>(next() >> 40);
  return static_cast<float>(top / 16777215.0);
}

float Random::range(float min, float max) {
  if (!(min == min) || !(max == max)) return min;
  const float t = value();
  const double mixed = static_cast<double>(min) + (static_cast<double>(max) - min) * t;
  const auto result = static_cast<float>(mixed);
  if (!(result == result)) return min;  // an infinite bound times a zero draw
  return std::clamp(result, std::min(min, max), std::max(min, max));
}

}  // namespace platform
